// Points and directions in 3D. Degenerate input is not detected: it gives values that are not numbers.
#pragma once

#include "ZV_I3DTransformable.hpp"

class ZV_Vertex3D : public ZV_I3DTransformable {
public:
    ZV_Vertex3D(double px, double py, double pz) noexcept : hx(px), hy(py), hz(pz), x(px), y(py), z(pz) {}
    // Copying starts afresh from the Cartesian coordinates.
    ZV_Vertex3D(const ZV_Vertex3D& other) noexcept : ZV_Vertex3D(other.x, other.y, other.z) {}
    ZV_Vertex3D& operator=(const ZV_Vertex3D& other) noexcept;

    // There is no division by hw.
    void Transform(const TransformMatrix& m) override
    {
        const auto column = [&](size_t c) { return hx * m[c] + hy * m[4 + c] + hz * m[8 + c] + hw * m[12 + c]; };
        const double w = column(3);
        MoveTo(column(0), column(1), column(2));
        hw = w;
    }
    void Translate(double dx, double dy, double dz) override { Transform(MakeTranslation(dx, dy, dz)); }
    void RotateX(double angle) override { Transform(MakeRotationX(angle)); }
    void RotateY(double angle) override { Transform(MakeRotationY(angle)); }
    void RotateZ(double angle) override { Transform(MakeRotationZ(angle)); }
    void ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin) override;

    // The working coordinates that Transform multiplies.
    double hx;
    double hy;
    double hz;
    double hw = 1;
    // The Cartesian coordinates.
    double x;
    double y;
    double z;

protected:
    void MoveTo(double px, double py, double pz)
    {
        x = hx = px;
        y = hy = py;
        z = hz = pz;
    }
};

// Moves as the difference of two moved points, so that a translation cancels.
class ZV_Vector3D final : public ZV_Vertex3D {
public:
    using ZV_Vertex3D::ZV_Vertex3D;
    // From the first point to the second.
    ZV_Vector3D(double x1, double y1, double z1, double x2, double y2, double z2) noexcept
        : ZV_Vertex3D(x2 - x1, y2 - y1, z2 - z1)
    {
    }

    void Transform(const TransformMatrix& m) override;
    void Translate(double /*dx*/, double /*dy*/, double /*dz*/) override {}
    void ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin) override;

    double Length() const { return std::sqrt(Dot(*this)); }
    ZV_Vector3D Normalized() const;
    ZV_Vector3D& Normalize();
    double Dot(const ZV_Vector3D& w) const { return x * w.x + y * w.y + z * w.z; }
    bool IsUnit() const { return std::abs(Length() - 1) <= kGeometryTolerance; }
    // Leaves both vectors normalised.
    bool IsSameDirection(ZV_Vector3D& w);

private:
    template <typename Move>
    void MoveBothEnds(const Move& move);
};

ZV_Vector3D Cross(const ZV_Vector3D& a, const ZV_Vector3D& b);
