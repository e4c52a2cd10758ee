// The 3D model of one host element: its bodies, and the search for their faces in a plane.
#pragma once

#include "API/Elements.hpp"
#include "ZV_Polygon3D.hpp"

// Edges and polygons hold copies of the vertices, so every list moves by itself.
class ZV_Body3D final : public ZV_Composite3D<ZV_Body3D> {
public:
    ZV_Body3D(std::vector<ZV_Vertex3D> bodyVertices, std::vector<ZV_Edge3D> bodyEdges,
              std::vector<ZV_Polygon3D_with_Openings> bodyPolygons, std::vector<ZV_Vector3D> bodyNormals);

    const std::vector<ZV_Polygon3D_with_Openings>& GetPolygons() const { return polygons; }
    std::vector<ZV_Polygon3D_with_Openings> GetPolygonsInPlane(const ZV_Plane3D& plane) const;
    // The closed loops of each polygon in the plane.
    std::vector<ContourList> GetContoursInPlane(const ZV_Plane3D& plane) const;

    void Visit(const auto& onPoint, const auto& onNormal)
    {
        for (ZV_Vertex3D& vertex : vertices)
            onPoint(vertex);
        for (ZV_Edge3D& edge : edges)
            edge.Visit(onPoint, onNormal);
        for (ZV_Polygon3D_with_Openings& polygon : polygons)
            polygon.Visit(onPoint, onNormal);
        for (ZV_Vector3D& normal : normals)
            onNormal(normal);
    }

private:
    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Vector3D> normals;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Polygon3D_with_Openings> polygons;
};

class ZV_Element3D final : public ZV_Composite3D<ZV_Element3D> {
public:
    ZV_Element3D() = default;
    // Reads the model from the host. What cannot be read is left out.
    explicit ZV_Element3D(const API_Guid& element);
    // A copy is a fresh read, without the source's transforms. Moving and assigning keep the bodies as they are.
    ZV_Element3D(const ZV_Element3D& other) : ZV_Element3D(other.guid) {}
    ZV_Element3D(ZV_Element3D&&) noexcept = default;
    ZV_Element3D& operator=(const ZV_Element3D&) = default;
    ZV_Element3D& operator=(ZV_Element3D&&) noexcept = default;

    const std::vector<ZV_Body3D>& GetBodies() const { return bodies; }
    // False when the host failed to deliver something that it has. An element without a model is complete.
    bool IsComplete() const { return complete; }
    std::vector<ZV_Polygon3D_with_Openings> GetPolygonsInPlane(const ZV_Plane3D& plane) const;
    std::vector<ContourList> GetContoursInPlane(const ZV_Plane3D& plane) const;

    void Visit(const auto& onPoint, const auto& onNormal)
    {
        for (ZV_Body3D& body : bodies)
            body.Visit(onPoint, onNormal);
    }

private:
    std::vector<ZV_Body3D> bodies;
    GS::Guid guid{};
    bool complete = true;
};
