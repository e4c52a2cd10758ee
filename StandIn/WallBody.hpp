// Builds the 3D body of one piece of a wall, in world coordinates and in the form in which the host hands it out.
#pragma once

#include "API/Model3D.hpp"
#include "WallNetwork.hpp"

namespace StandIn {

struct Body {
    std::vector<API_Coord3D> vertices;
    std::vector<API_Edge3D> edges;
    std::vector<API_Coord3D> vectors;
    std::vector<Int32> edgeReferences;
    std::vector<API_Polygon3D> polygons;
};

Body BuildBody(const WallShape& wall, const Piece& piece, const std::vector<Opening>& openings);

} // namespace StandIn
