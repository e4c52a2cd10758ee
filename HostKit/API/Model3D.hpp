// The host's records of an element's 3D model. Indices count from 1; those of components, within the body last read.
#pragma once

#include "API/Elements.hpp"

struct API_ElemInfo3D {
    Int32 firstBody;
    Int32 lastBody;
};

enum class ComponentType : Int32 { Body = 1, Polygon = 2, EdgeReference = 3, Edge = 4, Vertex = 5, Vector = 6 };

struct API_Body3D {
    Int32 polygonCount;
    Int32 edgeReferenceCount;
    Int32 edgeCount;
    Int32 vertexCount;
    Int32 vectorCount;
    // Three rows of four.
    std::array<double, 12> matrix;
};

struct API_Edge3D {
    Int32 firstVertex;
    Int32 secondVertex;
};

struct API_Polygon3D {
    // Negative: the normal is that vector reversed.
    Int32 vector;
    Int32 firstReference;
    Int32 lastReference;
};

// The caller sets type and index; the host fills the member of that type.
struct API_Component3D {
    ComponentType type;
    Int32 index;
    API_Body3D body;
    API_Coord3D vertex;
    API_Coord3D vector;
    API_Edge3D edge;
    // Negative: the polygon runs that edge backwards. 0: a break between two loops.
    Int32 edgeReference;
    API_Polygon3D polygon;
};
