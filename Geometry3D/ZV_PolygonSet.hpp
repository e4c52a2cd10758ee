// Union and difference of regions in the x-z plane, by way of Clipper.
//
// Loops come and go closed; y is ignored and comes back as 0. Coordinates are cut to whole micrometres. One that is
// not finite, or beyond about 4.6e12 m, throws ClipperLib::clipperException and leaves the set as it was.
#pragma once

#include "ZV_Polygon3D.hpp"

#include <cstdint>
#include <polyclipping/clipper.hpp>

constexpr std::int32_t kIntegerScale = 1000000;

// True for a loop that runs clockwise, with x to the right and z upward.
bool IsPositiveLoop(const Contour& loop);
// Without the closing vertex; positive for an outer loop, and not for a hole.
ClipperLib::Path ConvertLoopToPath(const Contour& loop, bool isHole);
ClipperLib::Paths ConvertContourListToPaths(const ContourList& list);

class ZV_PolygonSet {
public:
    explicit ZV_PolygonSet(std::vector<ContourList> subjectLists) : subjects(std::move(subjectLists)) {}

    void SetClips(std::vector<ContourList> lists) { clips = std::move(lists); }

    // Both use up the clips and keep the subjects. An island in a hole is a region of its own.
    std::vector<ContourList> Union();
    std::vector<ContourList> Difference();

private:
    std::vector<ContourList> Combine(ClipperLib::ClipType operation, ClipperLib::PolyType roleOfClips);

    std::vector<ContourList> subjects;
    std::vector<ContourList> clips;
};
