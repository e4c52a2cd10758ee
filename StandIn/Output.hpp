// What the stand-in writes when a script has been played.
#pragma once

#include "Script.hpp"

namespace StandIn {

std::string StateAsJson(const HostState& host, const std::vector<StepResult>& steps, size_t leakedHandles);

// One axonometric view: walls as thin outlines, tiles as filled polygons.
std::string PictureAsSvg(const Project& project);

// Host, side, area and holes of each tile.
std::string TilesAsTable(const Project& project);

} // namespace StandIn
