/*
 * Unites and subtracts polygons that are seen in the XZ plane. Contours become integer paths of x
 * and z, Clipper combines them by the non-zero rule, and its tree is read back as regions with y =
 * 0. Union and Difference differ only in the operation and in the role that the clips play.
 * Combine leaves the subjects in place and empties the clips.
 */
#include "ZV_PolygonSet.hpp"

#include <algorithm>

namespace {

// In scaled units.
constexpr double kSnapDistance = 0.01;

ClipperLib::cInt ToInteger(double coordinate)
{
    const double scaled = coordinate * kIntegerScale;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(scaled) < static_cast<double>(ClipperLib::hiRange)))
        throw ClipperLib::clipperException("Coordinate outside allowed range");
    // Faces of two walls reach the same corner by different arithmetic; without the snap they can land a
    // micrometre apart and the union keeps them as two regions.
    const double nearest = std::round(scaled);
    // 5.995 becomes 6, while 5.98 is too far from a whole number and is cut to 5.
    return static_cast<ClipperLib::cInt>(std::abs(scaled - nearest) <= kSnapDistance ? nearest : scaled);
}

ClipperLib::Path ToIntegers(const Contour& loop)
{
    ClipperLib::Path points;
    points.reserve(loop.size());
    for (const ZV_Vertex3D& vertex : loop)
        points.emplace_back(ToInteger(vertex.x), ToInteger(vertex.z));
    return points;
}

// Needs the first point repeated at the end, or the last side is missing from the sum. The unit
// square (0,0), (0,1), (1,1), (1,0), (0,0) adds up to 2, so this direction is positive. A loop
// without area is not.
bool IsPositive(const ClipperLib::Path& closed)
{
    // Twice the area of any loop in range fits 127 bits. The sum is unsigned, so it may wrap on the way there.
    __extension__ using Wide = __int128;
    __extension__ using WrappingWide = unsigned __int128;
    WrappingWide sum = 0;
    for (size_t i = 1; i < closed.size(); ++i)
        sum += static_cast<WrappingWide>(Wide{closed[i].Y + closed[i - 1].Y} * (closed[i].X - closed[i - 1].X));
    return static_cast<Wide>(sum) > 0;
}

Contour ToClosedLoop(const ClipperLib::Path& path)
{
    Contour loop;
    loop.reserve(path.size() + 1);
    for (const ClipperLib::IntPoint& point : path)
        loop.emplace_back(static_cast<double>(point.X) / kIntegerScale, 0,
                          static_cast<double>(point.Y) / kIntegerScale);
    if (!loop.empty())
        loop.push_back(loop.front());
    return loop;
}

std::vector<ContourList> ReadRegions(const ClipperLib::PolyTree& tree)
{
    std::vector<ContourList> regions;
    // A copy, because it grows: what lies inside a hole is an outer loop again and becomes a
    // region of its own. The loop goes by index, since inserting invalidates iterators.
    ClipperLib::PolyNodes outers = tree.Childs;
    for (size_t i = 0; i < outers.size(); ++i) {
        const ClipperLib::PolyNode& outer = *outers[i];
        ContourList& region = regions.emplace_back();
        region.push_back(ToClosedLoop(outer.Contour));
        for (const ClipperLib::PolyNode* hole : outer.Childs) {
            region.push_back(ToClosedLoop(hole->Contour));
            outers.insert(outers.end(), hole->Childs.begin(), hole->Childs.end());
        }
    }
    return regions;
}

} // namespace

bool IsPositiveLoop(const Contour& loop)
{
    return IsPositive(ToIntegers(loop));
}

ClipperLib::Path ConvertLoopToPath(const Contour& loop, bool isHole)
{
    ClipperLib::Path path = ToIntegers(loop);
    // Outer loops end up positive and holes negative, so that under the non-zero rule the windings
    // cancel inside a hole.
    if (IsPositive(path) == isHole)
        std::ranges::reverse(path);
    // Clipper closes paths itself. The repeated point goes only now, because IsPositive needs it;
    // a loop passed in open would lose a real corner here.
    if (!path.empty())
        path.pop_back();
    return path;
}

ClipperLib::Paths ConvertContourListToPaths(const ContourList& list)
{
    ClipperLib::Paths paths;
    // The first loop is the outer one, and all later ones are holes.
    for (const Contour& loop : list)
        paths.push_back(ConvertLoopToPath(loop, !paths.empty()));
    return paths;
}

std::vector<ContourList> ZV_PolygonSet::Union()
{
    // The clips join as further subjects, so everything in the set is united.
    return Combine(ClipperLib::ctUnion, ClipperLib::ptSubject);
}

std::vector<ContourList> ZV_PolygonSet::Difference()
{
    return Combine(ClipperLib::ctDifference, ClipperLib::ptClip);
}

std::vector<ContourList> ZV_PolygonSet::Combine(ClipperLib::ClipType operation, ClipperLib::PolyType roleOfClips)
{
    ClipperLib::Clipper clipper;
    for (const ContourList& list : subjects)
        clipper.AddPaths(ConvertContourListToPaths(list), ClipperLib::ptSubject, true);
    for (const ContourList& list : clips)
        clipper.AddPaths(ConvertContourListToPaths(list), roleOfClips, true);

    ClipperLib::PolyTree tree;
    clipper.Execute(operation, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<ContourList> regions = ReadRegions(tree);
    // Reached only when nothing threw, so after a coordinate out of range the clips are still
    // there.
    clips.clear();
    return regions;
}
