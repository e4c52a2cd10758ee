// The outline of one tile object, with its holes, in the object's own coordinates.
#pragma once

#include "API/Elements.hpp"
#include "TileSurface.hpp"

// Repeats its first point at the end when it comes from a wall side, and not when it comes from a slab.
using TileContour = GS::Array<API_Coord>;

class TilePolygon {
public:
    // The number of chords in a full circle.
    static constexpr std::uint16_t kResolution = 64;

    void AddPoint(API_Coord point) { outer.push_back(point); }
    void AddHole(TileContour hole) { holes.push_back(std::move(hole)); }

    API_Coord GetOuterPoint(size_t index) const { return outer.at(index); }
    size_t GetOuterPointCount() const { return outer.size(); }
    size_t GetHoleCount() const { return holes.size(); }
    size_t GetHolePointCount(size_t hole) const { return holes.at(hole).size(); }
    const TileContour& GetOuter() const { return outer; }
    const GS::Array<TileContour>& GetHoles() const { return holes; }

    // Takes a slab's outline: arcs cut into chords, the first vertex moved to the origin and still first, every
    // contour counter-clockwise. False, with the polygon empty, when the memo does not describe one.
    bool BuildFromMemo(const API_ElementMemo& memo);

    void Translate(double dx, double dy);
    // About the origin.
    void Rotate(double angle);

private:
    // Appends the coordinates from first up to, but without, end. False when an index or an arc is out of range.
    bool AppendContour(API_Coord** coords, Int32 first, Int32 end, API_Arc** arcs, TileContour& target) const;
    template <typename Action>
    void ForEachContour(const Action& action);

    std::uint16_t resolution = kResolution;
    TileContour outer;
    GS::Array<TileContour> holes;
};

// Positive for a counter-clockwise contour.
double ComputeSignedArea(const TileContour& contour);
// The first point stays first.
void ReverseContour(TileContour& contour);

// One polygon for each surface, its loops taken as they stand. Points after the last loop end are dropped.
std::vector<TilePolygon> BuildTilePolygons(const std::vector<TileSurface>& surfaces);

// Writes zl_coords: a row (0, x, y) for each point of a contour, then (-1, x, y) of its first point.
// False when the parameter's storage could not be resized; it is then as it was.
bool WriteCoordsParameter(const TilePolygon& polygon, API_ElementMemo& memo);
