// The angles at which the tiles of a wall side meet those of the connected walls.
#pragma once

#include "API/Elements.hpp"

// Appends the side's end angles, and links every connected wall to this one. Appends nothing when the wall or its
// junctions cannot be read.
void CollectWallEndAngles(const API_Guid& wall, std::vector<double>& angles, const API_Sector& side);
