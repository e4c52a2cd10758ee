/*
 * Tests whether a polygon lies in a plane, and turns its edge references into loops. TraceLoops
 * cuts the references at the separators and leaves the loops open; GetContours closes them.
 */
#include "ZV_Polygon3D.hpp"

#include <algorithm>

namespace {

PlaneEq MakePlaneEq(const ZV_Vector3D& normal, const ZV_Vertex3D& point)
{
    return {{normal.x, normal.y, normal.z}, {point.x, point.y, point.z}};
}

} // namespace

PlaneEq ZV_Polygon3D::GetPlaneEq() const
{
    if (contours.empty() || contours.front().empty())
        return {};
    return MakePlaneEq(normal, contours.front().front());
}

bool ZV_Polygon3D::IsInPlane(const ZV_Plane3D& plane) const
{
    ZV_Vector3D ownNormal = normal;
    ZV_Vector3D planeNormal = plane.GetNormal();
    return planeNormal.IsSameDirection(ownNormal) &&
           Geometry::ArePlanesEqual(MakePlaneEq(plane.GetNormal(), plane.GetPoint()), GetPlaneEq(), kGeometryTolerance);
}

ContourList ZV_Polygon3D_with_Openings::GetContours() const
{
    ContourList loops = TraceLoops(edgeRefs);
    // Must come before the closing step, since an empty loop has no front to repeat.
    std::erase_if(loops, [](const Contour& loop) { return loop.empty(); });
    for (Contour& loop : loops)
        loop.push_back(loop.front());
    return loops;
}

ContourList TraceLoops(const std::vector<PolyEdgeRef>& references)
{
    const auto isBreak = [](const PolyEdgeRef& reference) { return reference.edge.IsSeparator(); };
    ContourList loops;
    // Three edges, a separator and three more edges give two loops. Two separators in a row give
    // an empty loop between them, but one at the very end adds none.
    for (auto next = references.begin(); next != references.end();) {
        const auto loopEnd = std::find_if(next, references.end(), isBreak);
        Contour& loop = loops.emplace_back();
        // The extra place is for the vertex that closes the loop later.
        loop.reserve(static_cast<size_t>(loopEnd - next) + 1);
        for (; next != loopEnd; ++next)
            loop.push_back(next->edge.GetStartVertex(next->reversed));
        if (next != references.end())
            ++next;
    }
    return loops;
}
