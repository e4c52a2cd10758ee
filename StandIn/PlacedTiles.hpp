// The project's objects as a viewer sees them: put back into the world by their own position, angle, level and outline.
#pragma once

#include "Project.hpp"

namespace StandIn {

struct PlacedTile {
    const Entry* entry = nullptr;
    // The element that links to it; null when there is none.
    const Entry* host = nullptr;
    // "left" or "right" of a wall, seen from its begin; "top" of a slab.
    std::string side;
    // The outline, then the holes; not closed.
    std::vector<std::vector<API_Coord3D>> loops;
    double area = 0;
};

// In the order of creation.
std::vector<PlacedTile> PlacedTiles(const Project& project);

} // namespace StandIn
