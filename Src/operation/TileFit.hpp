// Measures what a tile covers, and fits one tile to it. Placing, re-fitting and rebuilding all come through here.
#pragma once

#include "TilePolygon.hpp"

#include <optional>

// False, after telling the user why, for a slanted or a curved wall.
bool CheckWallIsTileable(const API_WallType& wall);

// The reference line, from begin to end, moved onto one face. A side goes by its tiles' zl_bSameDirection: true is
// side 0 of the wall context and false is side 1, so that tiles keep their face when the wall is flipped.
API_Sector FaceLine(const API_WallType& wall, bool sameDirection);

// One side of a wall as its tiles see it. A tile's x runs to the left of a viewer in front of the face.
struct WallFace {
    bool sameDirection = false;
    API_Coord origin{};
    double angle = 0;
    double level = 0;
    double length = 0;
    double height = 0;
    std::vector<double> endAngles{};
    std::vector<TilePolygon> regions{};
    // False when a host read failed on the way to the regions.
    bool complete = true;
};

// For new tiles. The segment runs along the tile's x, and says only which face and what length. No end angles.
WallFace MeasurePickedFace(const API_WallType& wall, const API_Sector& segment);
// For tiles that exist. Both also link the connected walls to this one.
WallFace MeasureFace(const API_WallType& wall, bool sameDirection);

// Everything but the outline, which is the region's.
void FitToFace(const WallFace& face, API_ObjectType& tile, API_AddParType** parameters);

// A slab's outline, turned so that its first edge runs along the tile's x.
struct SlabFace {
    API_Coord origin{};
    double angle = 0;
    TilePolygon outline{};
};

// Nothing when the outline cannot be read.
std::optional<SlabFace> MeasureSlab(const API_Guid& slab, std::uint64_t memoMask);
// The top above the home story.
double SlabElevation(const API_SlabType& slab);
