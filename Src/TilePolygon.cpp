/*
 * Turns slab outlines and flattened wall surfaces into polygons with an outer contour and holes,
 * and writes them out as rows of a tile parameter. A slab goes through BuildFromMemo, which cuts
 * arcs into chords, moves the outline to the origin and settles the direction of its contours.
 * Wall surfaces go through BuildTilePolygons, which only splits them at their loop flags.
 * WriteCoordsParameter takes a polygon from either path.
 */
#include "TilePolygon.hpp"

#include "Geometry2D.hpp"
#include "TileParameters.hpp"

#include <numbers>

namespace {

constexpr double kFullCircle = 2 * std::numbers::pi;

constexpr Int32 kCoordsColumns = 3;
constexpr double kVertexRow = 0;
constexpr double kClosingRow = -1;

// Adds only the points between the two ends; the caller supplies the ends. An arc without a centre
// adds nothing and so becomes a straight edge.
void AppendChordPoints(API_Coord from, API_Coord to, double angle, int resolution, TileContour& target)
{
    API_Coord centre{};
    if (!ComputeArcCenter(from, to, angle, centre))
        return;
    // The count is rounded up, so no chord spans more than its share of the circle. A quarter
    // circle at resolution 64 gets 16 chords, hence 15 points in between.
    const auto chords = static_cast<int>(std::ceil(std::abs(angle) / kFullCircle * resolution));
    for (int j = 1; j < chords; ++j)
        target.push_back(RotatePointAround(from, centre, j * angle / chords));
}

void AppendRows(const TileContour& contour, std::vector<double>& rows)
{
    if (contour.empty())
        return;
    for (const API_Coord& point : contour)
        rows.insert(rows.end(), {kVertexRow, point.x, point.y});
    rows.insert(rows.end(), {kClosingRow, contour.front().x, contour.front().y});
}

TilePolygon ToPolygon(const TileSurface& surface)
{
    TilePolygon polygon;
    TileContour loop;
    for (size_t i = 0; i < std::min(surface.vertices.size(), surface.loopFlags.size()); ++i) {
        loop.push_back(surface.vertices[i]);
        if (surface.loopFlags[i] == TileSurface::kLoopGoesOn)
            continue;
        // The first finished loop becomes the outer contour and later ones become holes. A loop
        // holds at least one point here, so the outer contour is no longer empty after the first.
        if (polygon.GetOuterPointCount() == 0)
            std::ranges::for_each(loop, [&](API_Coord point) { polygon.AddPoint(point); });
        else
            polygon.AddHole(loop);
        loop.clear();
    }
    return polygon;
}

} // namespace

template <typename Action>
void TilePolygon::ForEachContour(const Action& action)
{
    action(outer);
    std::ranges::for_each(holes, action);
}

bool TilePolygon::AppendContour(API_Coord** coords, Int32 first, Int32 end, API_Arc** arcs, TileContour& target) const
{
    // Coordinates count from 1, so index 0 is refused along with those past the end.
    const auto isCoordinate = [count = std::ssize(GS::HandleItems(coords))](Int32 i) { return i >= 1 && i < count; };
    if (!isCoordinate(first) || !isCoordinate(end) || first > end)
        return false;

    const std::span<const API_Arc> arcList = GS::HandleItems(arcs);
    for (Int32 i = first; i < end; ++i) {
        target.push_back((*coords)[i]);
        const auto arc = std::ranges::find(arcList, i, &API_Arc::beginIndex);
        if (arc == arcList.end())
            continue;
        // The comparison is negated so that an angle that is not a number fails too.
        if (!isCoordinate(arc->endIndex) || !(std::abs(arc->angle) <= kFullCircle))
            return false;
        AppendChordPoints((*coords)[i], (*coords)[arc->endIndex], arc->angle, resolution, target);
    }
    return true;
}

bool TilePolygon::BuildFromMemo(const API_ElementMemo& memo)
{
    outer.clear();
    holes.clear();

    const std::span<const Int32> ends = GS::HandleItems(memo.pends);
    GS::Array<TileContour> contours;
    // Each entry is the last index of a contour, and the next contour starts one after it. Entries
    // 0, 5, 9 give the contours 1 to 5 and 6 to 9, of which AppendContour takes 4 and 3 corners,
    // leaving out the end index.
    for (size_t k = 1; k < ends.size(); ++k) {
        if (ends[k - 1] >= ends[k] ||
            !AppendContour(memo.coords, ends[k - 1] + 1, ends[k], memo.parcs, contours.emplace_back()))
            return false;
    }
    if (contours.empty() || contours.front().size() < 2)
        return false;

    // The members are filled only now, after each contour has passed, so an early return leaves
    // them empty.
    outer = std::move(contours.front());
    for (size_t k = 1; k < contours.size(); ++k)
        AddHole(std::move(contours[k]));
    Translate(-(*memo.coords)[1].x, -(*memo.coords)[1].y);
    ForEachContour([](TileContour& contour) {
        // Reversal keeps the first point in place, so the vertex just moved to the origin still
        // leads.
        if (ComputeSignedArea(contour) < 0)
            ReverseContour(contour);
    });
    return true;
}

void TilePolygon::Translate(double dx, double dy)
{
    ForEachContour([&](TileContour& contour) {
        for (API_Coord& point : contour)
            point = {point.x + dx, point.y + dy};
    });
}

void TilePolygon::Rotate(double angle)
{
    ForEachContour([&](TileContour& contour) {
        for (API_Coord& point : contour)
            point = RotatePoint(point, angle);
    });
}

double ComputeSignedArea(const TileContour& contour)
{
    double sum = 0;
    for (size_t i = 0; i < contour.size(); ++i) {
        const API_Coord& previous = i == 0 ? contour.back() : contour[i - 1];
        // Twice the signed area between the edge and the y axis. For the unit square from (0,0) by
        // way of (1,0) and (1,1) only the right edge counts: 1 * 2, halved to 1. A repeated
        // closing point adds 0.
        sum += (contour[i].y - previous.y) * (contour[i].x + previous.x);
    }
    return 0.5 * sum;
}

// A, B, C, D becomes A, D, C, B. The contour must not repeat its first point: A, B, C, A would
// become A, A, C, B.
void ReverseContour(TileContour& contour)
{
    if (!contour.empty())
        std::reverse(contour.begin() + 1, contour.end());
}

std::vector<TilePolygon> BuildTilePolygons(const std::vector<TileSurface>& surfaces)
{
    std::vector<TilePolygon> polygons;
    polygons.reserve(surfaces.size());
    std::ranges::transform(surfaces, std::back_inserter(polygons), ToPolygon);
    return polygons;
}

bool WriteCoordsParameter(const TilePolygon& polygon, API_ElementMemo& memo)
{
    size_t rowCount = polygon.GetOuterPointCount() + 1;
    for (size_t hole = 0; hole < polygon.GetHoleCount(); ++hole)
        rowCount += polygon.GetHolePointCount(hole) + 1;

    std::vector<double> rows;
    rows.reserve(rowCount * kCoordsColumns);
    AppendRows(polygon.GetOuter(), rows);
    for (const TileContour& hole : polygon.GetHoles())
        AppendRows(hole, rows);
    return WriteArrayParameter(memo.params, TileParameter::Coords, rows, kCoordsColumns);
}
