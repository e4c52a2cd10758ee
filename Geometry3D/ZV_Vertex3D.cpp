/*
 * Moves points and directions through matrices and onto planes. A point is projected by finding
 * its foot on the plane through origin, then taking the distance of that foot and its angle from
 * u. A direction sends a tail at zero and a tip the same way and keeps their difference, so it
 * reuses the code for points.
 */
#include "ZV_Vertex3D.hpp"

#include <algorithm>

ZV_Vertex3D& ZV_Vertex3D::operator=(const ZV_Vertex3D& other) noexcept
{
    if (this != &other) {
        MoveTo(other.x, other.y, other.z);
        // MoveTo leaves hw alone, and an old value would scale the translation row in the next
        // Transform.
        hw = 1;
    }
    return *this;
}

void ZV_Vertex3D::ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin)
{
    const ZV_Vector3D axis(u.x, u.y, u.z);
    const ZV_Vector3D normal = Cross(axis, ZV_Vector3D(v.x, v.y, v.z)).Normalized();
    const double height = ZV_Vector3D(origin.x, origin.y, origin.z, x, y, z).Dot(normal);
    const ZV_Vector3D toFoot(origin.x, origin.y, origin.z, x - height * normal.x, y - height * normal.y,
                             z - height * normal.z);
    const double distance = toFoot.Length();
    // A foot on the origin has no angle, and the division below would be by zero.
    if (distance < kGeometryTolerance) {
        MoveTo(0, 0, 0);
        return;
    }
    // Rounding can carry the quotient just past 1, where acos gives no number.
    const double cosine = std::clamp(toFoot.Dot(axis) / (axis.Length() * distance), -1.0, 1.0);
    MoveTo(distance * cosine, distance * std::sin(std::acos(cosine)), 0);
}

template <typename Move>
void ZV_Vector3D::MoveBothEnds(const Move& move)
{
    ZV_Vertex3D tail(0, 0, 0);
    ZV_Vertex3D tip(x, y, z);
    move(tail);
    move(tip);
    MoveTo(tip.x - tail.x, tip.y - tail.y, tip.z - tail.z);
}

void ZV_Vector3D::Transform(const TransformMatrix& m)
{
    MoveBothEnds([&](ZV_Vertex3D& end) { end.Transform(m); });
}

void ZV_Vector3D::ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin)
{
    MoveBothEnds([&](ZV_Vertex3D& end) { end.ProjectToPlane(u, v, origin); });
}

ZV_Vector3D ZV_Vector3D::Normalized() const
{
    const double length = Length();
    return {x / length, y / length, z / length};
}

ZV_Vector3D& ZV_Vector3D::Normalize()
{
    TransformMatrix scale{};
    scale[0] = scale[5] = scale[10] = 1 / Length();
    // Keeps hw at 1 for both ends.
    scale[15] = 1;
    Transform(scale);
    return *this;
}

bool ZV_Vector3D::IsSameDirection(ZV_Vector3D& w)
{
    if (!IsUnit())
        *this = Normalized();
    if (!w.IsUnit())
        w = w.Normalized();
    const auto differ = [](double a, double b) { return std::abs(a - b) > kGeometryTolerance; };
    return !(differ(x, w.x) || differ(y, w.y) || differ(z, w.z));
}

ZV_Vector3D Cross(const ZV_Vector3D& a, const ZV_Vector3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
