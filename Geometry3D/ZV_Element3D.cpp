/*
 * Holds the model of one element and finds its faces in a given plane. The constructor reads the
 * bodies from the host, and the queries then work on these copies without asking the host again. A
 * query on the element runs the query of the same name on each body and joins the answers in the
 * order of the bodies.
 */
#include "ZV_Element3D.hpp"

#include "ModelReader.hpp"

#include <iterator>

namespace {

// Each answer is a temporary, so its items can be moved into the joined list.
template <typename Item>
std::vector<Item> AskEveryBody(const std::vector<ZV_Body3D>& bodies,
                               std::vector<Item> (ZV_Body3D::*query)(const ZV_Plane3D&) const, const ZV_Plane3D& plane)
{
    std::vector<Item> all;
    for (const ZV_Body3D& body : bodies)
        std::ranges::move((body.*query)(plane), std::back_inserter(all));
    return all;
}

} // namespace

ZV_Body3D::ZV_Body3D(std::vector<ZV_Vertex3D> bodyVertices, std::vector<ZV_Edge3D> bodyEdges,
                     std::vector<ZV_Polygon3D_with_Openings> bodyPolygons, std::vector<ZV_Vector3D> bodyNormals)
    : vertices(std::move(bodyVertices)), normals(std::move(bodyNormals)), edges(std::move(bodyEdges)),
      polygons(std::move(bodyPolygons))
{
}

std::vector<ZV_Polygon3D_with_Openings> ZV_Body3D::GetPolygonsInPlane(const ZV_Plane3D& plane) const
{
    std::vector<ZV_Polygon3D_with_Openings> found;
    for (const ZV_Polygon3D_with_Openings& polygon : polygons) {
        if (polygon.IsInPlane(plane))
            found.push_back(polygon);
    }
    return found;
}

std::vector<ContourList> ZV_Body3D::GetContoursInPlane(const ZV_Plane3D& plane) const
{
    // One entry for each matching polygon, so that its holes stay with their outer loop.
    std::vector<ContourList> found;
    for (const ZV_Polygon3D_with_Openings& polygon : polygons) {
        if (polygon.IsInPlane(plane))
            found.push_back(polygon.GetContours());
    }
    return found;
}

ZV_Element3D::ZV_Element3D(const API_Guid& element) : guid(element)
{
    const GSErrCode error = ReadBodies(element, bodies);
    // No model, or a deleted element, means that there was nothing more to deliver. After any
    // other error the bodies read so far stay, but the model counts as incomplete.
    complete = error == NoError || error == APIERR_NO3D || error == APIERR_DELETED;
}

std::vector<ZV_Polygon3D_with_Openings> ZV_Element3D::GetPolygonsInPlane(const ZV_Plane3D& plane) const
{
    return AskEveryBody(bodies, &ZV_Body3D::GetPolygonsInPlane, plane);
}

std::vector<ContourList> ZV_Element3D::GetContoursInPlane(const ZV_Plane3D& plane) const
{
    return AskEveryBody(bodies, &ZV_Body3D::GetContoursInPlane, plane);
}
