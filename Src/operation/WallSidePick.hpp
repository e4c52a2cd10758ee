// Asks the user which side of a wall to tile.
#pragma once

#include "API/Elements.hpp"

#include <optional>

struct SidePick {
    // On the picked face, with the wall's body to its right.
    API_Sector segment{};
    bool sideA = false;
};

// Zooms to the wall and waits for a click. Nothing when the user cancels.
std::optional<SidePick> PickWallSide(const API_WallType& wall);
