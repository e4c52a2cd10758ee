/*
 * Measures a wall face or a slab in the frame of its tiles, and writes the result into a tile's
 * record and parameters. MeasureSide does the work common to all wall tiles; MeasurePickedFace
 * completes it for new tiles and MeasureFace for re-fitted ones. Outlines are measured here but
 * written by the callers, since they differ from tile to tile.
 */
#include "operation/TileFit.hpp"

#include "Geometry2D.hpp"
#include "HostServices.hpp"
#include "Messages.hpp"
#include "TileParameters.hpp"
#include "WallContext.hpp"
#include "operation/EndAngles.hpp"

#include <numbers>

namespace {

constexpr double kLargestStraightArc = 1e-5;
constexpr Int32 kAngleColumns = 2;

int ContextSide(bool sameDirection)
{
    return sameDirection ? 0 : 1;
}

bool IsLeftFace(const API_WallType& wall, bool sameDirection)
{
    // On an unflipped wall the outside face, where sameDirection is false, is the left one;
    // flipping the wall swaps the two.
    return wall.flipped == sameDirection;
}

// All but the length and the end angles, in which new tiles differ from re-fitted ones.
WallFace MeasureSide(const API_WallType& wall, bool sameDirection)
{
    const API_Sector line = FaceLine(wall, sameDirection);
    // A tile on the right face runs against the wall. For an unflipped wall from x = 0 to x = 5,
    // that tile starts at x = 5 and its angle is half a turn.
    const API_Sector alongTile = IsLeftFace(wall, sameDirection) ? line : ReverseSegment(line);

    WallContext context(wall.head.guid);
    WallFace face{.sameDirection = sameDirection, .level = wall.baseOffset, .height = wall.height};
    face.origin = alongTile.start;
    face.angle = DirectionOf(alongTile);
    face.regions = BuildTilePolygons(context.GetSideSurfaces(ContextSide(sameDirection)));
    // Asked after the surfaces, so that a read that fails on the way to them counts too.
    face.complete = context.IsComplete();
    return face;
}

} // namespace

bool CheckWallIsTileable(const API_WallType& wall)
{
    // Both sides of the comparison are cut to four decimals: a right angle becomes 1.5707, so
    // 1.57075 still passes and 1.5690 does not.
    const double upright = TruncateTo4Decimals(std::numbers::pi / 2);
    if (TruncateTo4Decimals(wall.slantAlpha) != upright || TruncateTo4Decimals(wall.slantBeta) != upright) {
        ShowMessage(Message::SlantedWall);
        return false;
    }
    if (std::abs(wall.angle) > kLargestStraightArc) {
        ShowMessage(Message::CurvedWall);
        return false;
    }
    return true;
}

API_Sector FaceLine(const API_WallType& wall, bool sameDirection)
{
    API_Sector line{wall.begC, wall.endC};
    const double offset = SideOffset(wall, ContextSide(sameDirection));
    // The line keeps the direction from begC to endC on both faces; MeasureSide turns it round
    // where the tile needs that.
    return OffsetLine(line, IsLeftFace(wall, sameDirection) ? offset : -offset);
}

WallFace MeasurePickedFace(const API_WallType& wall, const API_Sector& segment)
{
    // A short segment can be askew, so it places nothing.
    const bool runsWithWall = Dot2D(VectorOf(segment), Subtract2D(wall.begC, wall.endC)) > 0;

    std::vector<double> unusedAngles;
    // Called for the links it makes to the connected walls. The angles are dropped, so a new tile
    // starts with an empty list.
    CollectWallEndAngles(wall.head.guid, unusedAngles, segment);

    WallFace face = MeasureSide(wall, runsWithWall == wall.flipped);
    face.length = Distance2D(segment.start, segment.end);
    return face;
}

WallFace MeasureFace(const API_WallType& wall, bool sameDirection)
{
    WallFace face = MeasureSide(wall, sameDirection);
    face.length = Distance2D(wall.begC, wall.endC);
    CollectWallEndAngles(wall.head.guid, face.endAngles, FaceLine(wall, sameDirection));
    return face;
}

void FitToFace(const WallFace& face, API_ObjectType& tile, API_AddParType** parameters)
{
    tile.pos = face.origin;
    tile.angle = face.angle;
    tile.level = face.level;
    WriteRealParameter(parameters, TileParameter::WallLength, face.length);
    WriteRealParameter(parameters, TileParameter::WallHeight, face.height);
    WriteRealParameter(parameters, TileParameter::RefSide, 0);
    WriteRealParameter(parameters, TileParameter::SameDirection, face.sameDirection ? 1 : 0);
    WriteArrayParameter(parameters, TileParameter::Angles, face.endAngles, kAngleColumns);
}

std::optional<SlabFace> MeasureSlab(const API_Guid& slab, std::uint64_t memoMask)
{
    ElementMemo memo;
    SlabFace face;
    if (ACAPI_Element_GetMemo(slab, memo.Get(), memoMask) != NoError || !face.outline.BuildFromMemo(*memo))
        return std::nullopt;
    // The host counts polygon corners from 1, so this is the first corner.
    face.origin = (*memo->coords)[1];
    // The angle is taken before the outline is turned; afterwards it would be zero. With point 1
    // at (0, 5) it is a quarter turn, and the rotation lays that point at (5, 0), on the tile's x
    // axis.
    face.angle = DirectionOf({{0, 0}, face.outline.GetOuterPoint(1)});
    face.outline.Rotate(-face.angle);
    return face;
}

double SlabElevation(const API_SlabType& slab)
{
    // A change of either part moves the tiles: from 3.0 + 0.2 to 3.0 + 0.3, a re-fit raises them
    // by 0.1.
    return slab.level + slab.topOffset;
}
