/*
 * Lets the user click one side of a wall and returns that face as a segment. PickWallSide computes
 * both face lines into WallSideLines before it asks for the point, because the rubber-line
 * callback reads them while the user moves the cursor. The callback and the final choice use the
 * same distance test, so the line drawn for a point is the side that a click there picks.
 */
#include "operation/WallSidePick.hpp"

#include "Geometry2D.hpp"
#include "HostBoundary.hpp"
#include "HostQueries.hpp"
#include "operation/TileFit.hpp"

#include <numbers>

namespace {

constexpr double kZoomMargin = 3;
// In radians, about 0.11 degrees.
constexpr double kParallelTolerance = 0.002;
constexpr double kShortestSegment = 0.001;
constexpr Int32 kPickCursor = 36;
constexpr Int32 kRubberLineMode = 2;
constexpr std::string_view kPrompt = "Click onto a side of the highlighted wall, where you want to place tiles.";

// The two faces of a wall in plan, each from the wall's begin towards its end.
struct SideLines {
    API_Sector sideA;
    API_Sector sideB;
};

// Of the wall being picked. The host passes the rubber-line callback nothing of ours.
SideLines WallSideLines{};

// Corners are taken in order round the footprint, so c1-c2 faces c4-c3 and c1-c4 faces c2-c3. The
// pair parallel to the wall is kept. With the wall along x and c1-c2 running along y, the angle is
// 90 degrees and the sides are c1-c4 and c2-c3.
SideLines FootprintSides(const std::array<API_Coord, 4>& corners, API_Coord along)
{
    const auto& [c1, c2, c3, c4] = corners;
    const double angle = AngleBetweenVectors(along, Subtract2D(c1, c2));
    const bool firstEdgeIsSide = angle < kParallelTolerance || std::abs(angle - std::numbers::pi) < kParallelTolerance;
    const auto forward = [&](const API_Sector& line) {
        return Dot2D(VectorOf(line), along) < 0 ? ReverseSegment(line) : line;
    };
    return firstEdgeIsSide ? SideLines{forward({c1, c2}), forward({c4, c3})}
                           : SideLines{forward({c1, c4}), forward({c2, c3})};
}

SideLines FindSideLines(const API_WallType& wall)
{
    const std::optional<WallJunctions> junctions = ReadWallJunctions(wall.head.guid);
    if (junctions && junctions->corners)
        return FootprintSides(*junctions->corners, Subtract2D(wall.begC, wall.endC));
    const API_Sector right = FaceLine(wall, !wall.flipped);
    const API_Sector left = FaceLine(wall, wall.flipped);
    return {right, left};
}

// A tie goes to side B.
bool IsNearerSideA(const API_Coord3D& point)
{
    const auto distanceTo = [&](const API_Sector& line) {
        return PointLineDistance(line.start.x, line.start.y, line.end.x, line.end.y, point.x, point.y);
    };
    return distanceTo(WallSideLines.sideB) > distanceTo(WallSideLines.sideA);
}

void WallSideRubberLineCallback(const API_RubberLineInfo* info)
{
    Guarded([&] {
        const auto& [start, end] = IsNearerSideA(info->cursor) ? WallSideLines.sideA : WallSideLines.sideB;
        return DrawRubberLine({{start.x, start.y, info->cursor.z}, {end.x, end.y, info->cursor.z}, kRubberLineMode});
    });
}

// The stretch that both faces cover. The mitres of a short jog can leave none; then it is the picked face's own.
API_Sector SideSegment(const API_Sector& picked, const API_Sector& other)
{
    API_Sector segment = ProjectSegmentOntoLine(picked, other);
    // The dot product is the stretch's signed length along the picked face, so one that runs
    // backwards is negative and is replaced too.
    if (Dot2D(VectorOf(segment), Normalize2D(VectorOf(picked))) < kShortestSegment)
        segment = picked;
    // Both faces come in running the same way and lie on opposite sides of each other, so one of
    // the two choices is turned and the other is not.
    return GetPointSide(other.start, other.end, picked.start) < 0 ? ReverseSegment(segment) : segment;
}

void ZoomToWall(const API_WallType& wall)
{
    // A wall from (0, 0) to (5, 0) gives the box from (-3, -3) to (8, 3); without the margin it
    // would have no height.
    const auto [xMin, xMax] = std::minmax(wall.begC.x, wall.endC.x);
    const auto [yMin, yMax] = std::minmax(wall.begC.y, wall.endC.y);
    ZoomToBox({xMin - kZoomMargin, yMin - kZoomMargin, xMax + kZoomMargin, yMax + kZoomMargin});
}

} // namespace

std::optional<SidePick> PickWallSide(const API_WallType& wall)
{
    ZoomToWall(wall);
    WallSideLines = FindSideLines(wall);

    API_GetPointType input{};
    SetFieldText(input.prompt, kPrompt);
    input.useCursorForms = true;
    input.cursorForms.fill(kPickCursor);
    if (GetUserPoint(input, WallSideRubberLineCallback) != NoError)
        return std::nullopt;

    const auto& [sideA, sideB] = WallSideLines;
    return IsNearerSideA(input.picked) ? SidePick{SideSegment(sideA, sideB), true}
                                       : SidePick{SideSegment(sideB, sideA), false};
}
