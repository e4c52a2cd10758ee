// What every class of the geometry library can do, and the matrices that do it. Metres and radians.
#pragma once

#include "Geometry/Geometry.hpp"

#include <array>

constexpr double kGeometryTolerance = 0.001;

// Row-major. A point is the row vector (x, y, z, 1) times the matrix, so the translation stands in the last row.
using TransformMatrix = std::array<double, 16>;

TransformMatrix MakeTranslation(double dx, double dy, double dz);
// Counter-clockwise, seen from the positive end of the axis.
TransformMatrix MakeRotationX(double angle);
TransformMatrix MakeRotationY(double angle);
TransformMatrix MakeRotationZ(double angle);

class ZV_I3DTransformable {
public:
    using Triple = Geometry::Vector3<double>;

    virtual void Transform(const TransformMatrix& m) = 0;
    virtual void Translate(double dx, double dy, double dz) = 0;
    virtual void RotateX(double angle) = 0;
    virtual void RotateY(double angle) = 0;
    virtual void RotateZ(double angle) = 0;
    // Into the plane through the origin that u and v span: x becomes the signed distance along u, y the distance
    // from the line along u, which is never negative, and z becomes 0.
    virtual void ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin) = 0;
    virtual ~ZV_I3DTransformable() = default;
};
