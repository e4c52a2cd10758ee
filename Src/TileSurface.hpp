// One region of a wall side, flattened: x along the wall from the side's reference point, y up from the wall's base.
#pragma once

#include "Geometry/Geometry.hpp"

#include <cstdint>
#include <vector>

struct TileSurface {
    static constexpr std::int16_t kLoopGoesOn = 1;
    static constexpr std::int16_t kLoopEnds = -1;

    // The outer loop, then the holes, each closed.
    std::vector<Geometry::Point2<double>> vertices;
    // One for each vertex.
    std::vector<std::int16_t> loopFlags;
};
