// Keeps the tiles of one host fitted. Each side is measured once in a call, and nothing is kept between calls.
#pragma once

#include "API/Elements.hpp"

// Sides of a wall, by their tiles' zl_bSameDirection.
using WallSides = std::vector<bool>;

// What becomes of the outlines of a side's tiles beyond its last region.
enum class SurplusTiles {
    RepeatRegions,
    // For tiles that a rebuild is to delete. Should it fail, repeated regions would pass for a side tiled twice.
    KeepOutlines,
};

// After the host's own edit: re-fits every tile in place, and never adds or deletes one. A slanted or curved wall gets
// its message instead. Answers the sides that now need a rebuild, because they have too many tiles or too few.
WallSides UpdateHostTiles(const API_Guid& host, SurplusTiles surplus = SurplusTiles::RepeatRegions);

// After an edit around the host: re-fits its tiles, and adds and deletes until each region of a side has one.
// A side without regions keeps its tiles.
void RebuildHostTiles(const API_Guid& host, const WallSides& sides = {false, true});
