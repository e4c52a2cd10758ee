// Edges, planes and planar polygons with holes.
#pragma once

#include "ZV_Composite3D.hpp"

#include <vector>

class ZV_Edge3D final : public ZV_Composite3D<ZV_Edge3D> {
public:
    // A separator: it has no geometry, and stands for the break between two loops of a polygon.
    ZV_Edge3D() = default;
    ZV_Edge3D(const ZV_Vertex3D& from, const ZV_Vertex3D& to, bool isSeparator)
        : first(from), second(to), separator(isSeparator)
    {
    }

    const ZV_Vertex3D& GetStartVertex(bool reversed) const { return reversed ? second : first; }
    bool IsSeparator() const { return separator; }

    void Visit(const auto& onPoint, const auto& /*onNormal*/)
    {
        if (separator)
            return;
        onPoint(first);
        onPoint(second);
    }

private:
    ZV_Vertex3D first{0, 0, 0};
    ZV_Vertex3D second{0, 0, 0};
    bool separator = true;
};

class ZV_Plane3D {
public:
    // The normal may have any length, and tells which way the plane faces.
    ZV_Plane3D(const ZV_Vector3D& facing, const ZV_Vertex3D& through) : normal(facing), point(through) {}

    const ZV_Vector3D& GetNormal() const { return normal; }
    const ZV_Vertex3D& GetPoint() const { return point; }

private:
    ZV_Vector3D normal;
    ZV_Vertex3D point;
};

struct PolyEdgeRef {
    ZV_Edge3D edge;
    // The polygon runs the edge from its second vertex to its first.
    bool reversed = false;
};

// Open inside a polygon; closed (the first vertex repeated at the end) wherever it is handed on.
using Contour = std::vector<ZV_Vertex3D>;
// The outer loop, then the holes.
using ContourList = std::vector<Contour>;

class ZV_Polygon3D : public ZV_Composite3D<ZV_Polygon3D> {
public:
    ZV_Polygon3D(ContourList loops, const ZV_Vector3D& facing) : contours(std::move(loops)), normal(facing) {}

    const ZV_Vector3D& GetNormal() const { return normal; }
    // All zero when the first loop has no vertex.
    PlaneEq GetPlaneEq() const;
    // True when the polygon lies in the plane and faces the same way.
    bool IsInPlane(const ZV_Plane3D& plane) const;

    void Visit(const auto& onPoint, const auto& onNormal)
    {
        for (Contour& loop : contours) {
            for (ZV_Vertex3D& vertex : loop)
                onPoint(vertex);
        }
        onNormal(normal);
    }

private:
    ContourList contours;
    ZV_Vector3D normal;
};

class ZV_Polygon3D_with_Openings final : public ZV_Composite3D<ZV_Polygon3D_with_Openings, ZV_Polygon3D> {
public:
    ZV_Polygon3D_with_Openings(std::vector<PolyEdgeRef> references, ContourList loops, const ZV_Vector3D& facing)
        : ZV_Composite3D(std::move(loops), facing), edgeRefs(std::move(references))
    {
    }

    // Closed loops, rebuilt from the edges. Empty loops are left out.
    ContourList GetContours() const;

    void Visit(const auto& onPoint, const auto& onNormal)
    {
        ZV_Polygon3D::Visit(onPoint, onNormal);
        for (PolyEdgeRef& reference : edgeRefs)
            reference.edge.Visit(onPoint, onNormal);
    }

private:
    std::vector<PolyEdgeRef> edgeRefs;
};

// The open loops that the references trace. Every separator ends a loop, also an empty one.
ContourList TraceLoops(const std::vector<PolyEdgeRef>& references);
