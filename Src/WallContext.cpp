/*
 * Works out which regions of a wall's side are left exposed by the walls that join it, and returns
 * them as flat surfaces. The constructor loads the wall and derives its axis, side offsets and
 * orientation. GetSideSurfaces then has ComputeSideRegions move the models of the wall and its
 * neighbours into a frame on the side's reference point, collect the faces in the side's plane and
 * combine them, before Flatten drops the depth. A read that fails clears the shared complete flag,
 * and the work goes on with what is known.
 */
#include "WallContext.hpp"

#include "Geometry2D.hpp"
#include "HostQueries.hpp"
#include "ZV_PolygonSet.hpp"

#include <numbers>

namespace {

// Wider than the in-plane test's tolerance, or a wall almost in line would lend this one its whole face.
constexpr double kParallelWallSine = 0.002;

void AppendFacesInPlane(const ZV_Element3D& model, const ZV_Plane3D& plane, std::vector<ContourList>& faces)
{
    std::ranges::move(model.GetContoursInPlane(plane), std::back_inserter(faces));
}

// By its mean width, twice the area over the perimeter. The clipper's holes run against its outer loops.
bool IsHairline(const ContourList& region)
{
    double twiceArea = 0;
    double perimeter = 0;
    for (const Contour& loop : region) {
        // Loops repeat their first point at the end, so starting at 1 still covers each edge.
        for (size_t i = 1; i < loop.size(); ++i) {
            const API_Coord from{loop[i - 1].x, loop[i - 1].z};
            const API_Coord to{loop[i].x, loop[i].z};
            twiceArea += Cross2D(from, to);
            perimeter += Distance2D(from, to);
        }
    }
    // Holes lower the area but add to the perimeter. A strip of 2 by 0.001 gives 0.004 over 4.002,
    // a width of about 0.001.
    return std::abs(twiceArea) < kGeometryTolerance * perimeter;
}

// Flush faces are joined on before butting ones are cut away, so the cut also reaches the parts
// that were added. The last union runs without clips: it sends the regions through the clipper
// even when there are no neighbours, and IsHairline relies on the clipper's loop directions.
std::vector<ContourList> ExposedRegions(std::vector<ContourList> regions, std::vector<ContourList> flush,
                                        std::vector<ContourList> butting)
{
    if (!flush.empty()) {
        ZV_PolygonSet set(std::move(regions));
        set.SetClips(std::move(flush));
        regions = set.Union();
    }
    if (!butting.empty()) {
        ZV_PolygonSet set(std::move(regions));
        set.SetClips(std::move(butting));
        regions = set.Difference();
    }
    regions = ZV_PolygonSet(std::move(regions)).Union();
    std::erase_if(regions, IsHairline);
    return regions;
}

TileSurface Flatten(const ContourList& region, bool mirrored)
{
    TileSurface surface;
    for (const Contour& loop : region) {
        for (const ZV_Vertex3D& vertex : loop) {
            // Subtracting from 0 keeps a zero x positive, where a plain minus sign would give -0.
            surface.vertices.push_back({mirrored ? 0 - vertex.x : vertex.x, vertex.z});
            // The last vertex is recognised by its address, since in a closed loop its value
            // equals that of the first.
            surface.loopFlags.push_back(&vertex == &loop.back() ? TileSurface::kLoopEnds : TileSurface::kLoopGoesOn);
        }
    }
    return surface;
}

} // namespace

// The distance from the reference line to the face. A thickness of 0.3 with a reference offset of
// 0.1 gives 0.2 for side 0 and 0.1 for side 1.
double SideOffset(const API_WallType& wall, int side)
{
    return side == 0 ? wall.thickness - wall.referenceOffset : wall.referenceOffset;
}

WallContext::WallContext(const API_Guid& wallGuid)
{
    LoadTypedElement(wall, ElementType::Wall, wallGuid);
    InitFromWall();
}

std::vector<TileSurface> WallContext::GetSideSurfaces(int side)
{
    ComputeSideRegions(side == 0 ? 0 : 1);
    std::vector<TileSurface> surfaces;
    surfaces.reserve(sideRegions.size());
    for (const ContourList& region : sideRegions)
        surfaces.push_back(Flatten(region, !flipped));
    return surfaces;
}

void WallContext::InitFromWall()
{
    begin = wall.wall.begC;
    end = wall.wall.endC;
    const API_Coord direction = MakeUnitVector2D(end.x - begin.x, end.y - begin.y);
    directionAngle = std::atan2(direction.y, direction.x);
    NormalizeAngle(directionAngle);
    sideOffset0 = SideOffset(wall.wall, 0);
    sideOffset1 = SideOffset(wall.wall, 1);
    flipped = wall.wall.flipped;
}

// When the junctions cannot be read the list is empty, so the side is worked out as if the wall
// stood alone.
std::vector<API_Guid> WallContext::GetConnectedWalls()
{
    const std::optional<WallJunctions> junctions = ReadWallJunctions(wall.header.guid);
    std::vector<API_Guid> walls;
    if (junctions)
        std::ranges::transform(junctions->neighbours, std::back_inserter(walls), &WallJunctions::Neighbour::guid);
    else
        complete = false;
    return walls;
}

bool WallContext::IsParallelWall(const API_Guid& other)
{
    const std::optional<API_Element> record = ReadElement(other);
    // An unreadable wall counts as not parallel, so its model is still tried.
    if (!record) {
        complete = false;
        return false;
    }
    return AreParallel(Subtract2D(record->wall.endC, record->wall.begC), Subtract2D(end, begin), kParallelWallSine);
}

double WallContext::ReadBaseHeight()
{
    StoryInfo info;
    if (GetStoryInfo(*info, 0) != NoError) {
        complete = false;
        return wall.wall.baseOffset;
    }
    const std::span<const API_Story> stories = GS::HandleItems(info->stories);
    // Stories are numbered from firstStory, which may be negative: with -1 as the first, floor 1
    // is at position 2. For a floor outside the list the level counts as 0.
    const int position = wall.header.floorInd - info->firstStory;
    const bool listed = position >= 0 && position < std::ssize(stories);
    return (listed ? stories[static_cast<size_t>(position)].level : 0) + wall.wall.baseOffset;
}

void WallContext::ComputeSideRegions(int side)
{
    // Built anew on each call, because moveIntoFrame changes the model in place.
    wallModel = ZV_Element3D(wall.header.guid);
    std::vector<ZV_Element3D> neighbourModels;
    for (const API_Guid& neighbour : GetConnectedWalls()) {
        if (!IsParallelWall(neighbour))
            neighbourModels.emplace_back(neighbour);
    }
    const double baseHeight = ReadBaseHeight();
    // The old value is kept in the test so that a failure noted earlier is not wiped out.
    complete = complete && wallModel.IsComplete() && std::ranges::all_of(neighbourModels, &ZV_Element3D::IsComplete);

    // Chosen so that x runs from 0 to the wall's length after Flatten. For side 0 of an unflipped
    // wall the end goes to the origin, a wall of length 5 lies from -5 to 0, and mirroring makes
    // that 0 to 5.
    const API_Coord reference = flipped == (side == 0) ? begin : end;
    if (side == 1)
        directionAngle += std::numbers::pi;
    // The shift comes before the turn, which then leaves the reference point at the origin.
    const auto moveIntoFrame = [&](ZV_Element3D& model) {
        model.Translate(-reference.x, -reference.y, -baseHeight);
        model.RotateZ(-directionAngle);
    };
    // One sign serves both sides, because the frame of side 1 has been turned by half a circle.
    const double outward = flipped ? 1 : -1;
    const ZV_Vertex3D onFace(0, outward * (side == 0 ? sideOffset0 : sideOffset1), 0);
    const ZV_Plane3D sidePlane(ZV_Vector3D(0, outward, 0), onFace);
    // The same plane facing the other way. A neighbour's face that looks the same way as the side
    // continues it, while one that looks back at it lies against it and covers it.
    const ZV_Plane3D oppositePlane(ZV_Vector3D(0, -outward, 0), onFace);

    moveIntoFrame(wallModel);
    sideRegions = wallModel.GetContoursInPlane(sidePlane);
    if (sideRegions.empty())
        return;

    std::vector<ContourList> flush;
    std::vector<ContourList> butting;
    for (ZV_Element3D& model : neighbourModels) {
        moveIntoFrame(model);
        AppendFacesInPlane(model, sidePlane, flush);
        AppendFacesInPlane(model, oppositePlane, butting);
    }
    sideRegions = ExposedRegions(std::move(sideRegions), std::move(flush), std::move(butting));
}
