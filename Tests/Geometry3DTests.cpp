/*
 * Checks the 3D shapes and the polygon sets built on them. The first tests run one table of moves
 * over points, directions and whole bodies; the next cover vector algebra, the closing of loops
 * and the choice of polygons by plane. The last ones unite and subtract loops in the xz plane and
 * compare areas, since the order of regions and the starting points of loops are not what matters.
 * Coordinates there become whole micrometres, so several cases sit right at a rounding step or at
 * the limit of the range.
 */
#include "ZV_Element3D.hpp"
#include "ZV_PolygonSet.hpp"

#include <gmock/gmock.h>
#include <numbers>

// From the sanitizer's runtime, for which the compiler ships no header.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

namespace {

using testing::ElementsAre;
using Triple = ZV_I3DTransformable::Triple;
constexpr double kQuarter = std::numbers::pi / 2;

MATCHER_P3(IsAt, x, y, z, "")
{
    *result_listener << "at " << arg.x << ", " << arg.y << ", " << arg.z;
    // NaN fails this comparison, so an undefined coordinate never matches.
    return std::hypot(arg.x - x, arg.y - y, arg.z - z) < 1e-9;
}

// A triangle in the plane y = 1 with a triangular hole, whose second edge runs backwards.
ZV_Polygon3D_with_Openings Triangle(const ZV_Vector3D& normal = {0, 1, 0})
{
    const Contour p = {{1, 1, 0}, {9, 1, 0}, {1, 1, 8}, {2, 1, 1}, {3, 1, 1}, {2, 1, 2}};
    const auto edge = [&](size_t a, size_t b, bool reversed = false) {
        return PolyEdgeRef{{p[a], p[b], false}, reversed};
    };
    // An empty reference separates the outer loop from the hole. The edge stored from point 5 to
    // point 4 is marked reversed, so the hole still runs 3, 4, 5.
    const std::vector references = {edge(0, 1), edge(1, 2),       edge(2, 0), PolyEdgeRef(),
                                    edge(3, 4), edge(5, 4, true), edge(5, 3)};
    return {references, TraceLoops(references), normal};
}

ZV_Body3D Body(const std::vector<ZV_Polygon3D_with_Openings>& polygons)
{
    return {{{1, 1, 0}}, {{{1, 1, 0}, {9, 1, 0}, false}}, polygons, {{0, 1, 0}}};
}

struct MoveCase {
    const char* name;
    std::function<void(ZV_I3DTransformable&)> move;
    // Where (1, 2, 3) goes as a point and as a direction.
    Triple point;
    Triple direction;
};

// Translations must leave directions alone, while the quarter turns treat points and directions
// alike. All turn counter-clockwise seen against their axis: about z, (1, 2, 3) goes to (-2, 1,
// 3).
const MoveCase kMoves[] = {
    {"translate", [](auto& shape) { shape.Translate(1, 2, 3); }, {2, 4, 6}, {1, 2, 3}},
    {"translation matrix", [](auto& shape) { shape.Transform(MakeTranslation(5, 0, 0)); }, {6, 2, 3}, {1, 2, 3}},
    {"about x", [](auto& shape) { shape.RotateX(kQuarter); }, {1, -3, 2}, {1, -3, 2}},
    {"about y", [](auto& shape) { shape.RotateY(kQuarter); }, {3, 2, -1}, {3, 2, -1}},
    {"about z", [](auto& shape) { shape.RotateZ(kQuarter); }, {-2, 1, 3}, {-2, 1, 3}},
    {"project",
     [](auto& shape) {
         // Seen from the origin (4, 1, 7), the point lies -3 along x and -4 along z, and (-3, 4)
         // is expected. The lengths 2 and 5 of the axes do not scale the result.
         shape.ProjectToPlane({2, 0, 0}, {0, 0, 5}, {4, 1, 7});
     },
     {-3, 4, 0},
     {1, -3, 0}},
};

TEST(Transforms, MovePointsAndDirections)
{
    for (const auto& [name, move, point, direction] : kMoves) {
        ZV_Vertex3D vertex(7, 7, 7);
        vertex = ZV_Vertex3D(1, 2, 3);
        ZV_Vector3D vector(1, 2, 3);
        move(vertex);
        move(vector);
        EXPECT_THAT(vertex, IsAt(point.x, point.y, point.z)) << name;
        EXPECT_THAT(vector, IsAt(direction.x, direction.y, direction.z)) << name;
    }
}

TEST(Transforms, ReachEverythingThatABodyHolds)
{
    for (const auto& [name, move, point, direction] : kMoves) {
        const ZV_Vertex3D p(1, 2, 3);
        // Every coordinate is the same point, so one expected value serves for all, and one that a
        // move missed would stand out.
        const std::vector<PolyEdgeRef> references = {{{p, p, false}}, {}, {{p, p, false}, true}};
        ZV_Body3D body({p}, {{p, p, false}}, {{references, {{p}, {p}}, {1, 2, 3}}}, {{1, 2, 3}});
        move(body);

        Contour points;
        Contour normals;
        body.Visit([&](const ZV_Vertex3D& v) { points.push_back(v); },
                   [&](const ZV_Vector3D& v) { normals.push_back(v); });
        // A projected body's normals are expected to face straight out of the drawing plane,
        // unlike a free vector, which is projected itself.
        const Triple normal = name == std::string("project") ? Triple{0, 0, 1} : direction;
        // One vertex, two ends of the edge, four ends in the two real references and one point in
        // each of the two loops; the separator adds none.
        EXPECT_EQ(points.size(), 9);
        EXPECT_THAT(points, testing::Each(IsAt(point.x, point.y, point.z))) << name;
        EXPECT_THAT(normals, ElementsAre(IsAt(normal.x, normal.y, normal.z), IsAt(normal.x, normal.y, normal.z)))
            << name;

        // An empty edge marks a break between loops, so no move may shift it away from zero.
        ZV_Edge3D separator;
        move(separator);
        EXPECT_THAT(separator.GetStartVertex(true), IsAt(0, 0, 0)) << name;
    }
}

TEST(Transforms, AllocateNothing)
{
    // Static, because the hooks are plain function pointers and their lambdas cannot capture.
    static size_t allocations = 0;
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++allocations; },
                                              [](const volatile void*) {});
    ZV_Body3D body = Body({Triangle()});
    // Shows that the hooks really count; otherwise the zero below would prove nothing.
    ASSERT_GT(allocations, 0);
    const size_t before = allocations;
    for (const MoveCase& test : kMoves)
        test.move(body);
    EXPECT_EQ(allocations - before, 0);
}

// The first two points lie 2 to either side of the origin along z with no offset along x, and both
// land on (0, 2). An offset of 0.0005 snaps to the origin, and parallel axes give NaN.
TEST(Transforms, ProjectionFoldsAtTheAxisAndSnapsAtTheOrigin)
{
    const auto project = [](ZV_Vertex3D point, Triple v = {0, 0, 5}) {
        point.ProjectToPlane({2, 0, 0}, v, {1, 1, 1});
        return point;
    };
    EXPECT_THAT(project({1, 5, 3}), IsAt(0, 2, 0));
    EXPECT_THAT(project({1, 1, -1}), IsAt(0, 2, 0));
    EXPECT_THAT(project({1.0005, 1, 1}), IsAt(0, 0, 0));
    EXPECT_TRUE(std::isnan(project({4, 7, 1}, {1, 0, 0}).x));
}

TEST(Vectors, Algebra)
{
    // Built from two points, so the vector is their difference (3, 4, 0).
    ZV_Vector3D v(1, 2, 3, 4, 6, 3);
    EXPECT_EQ(v.Length(), 5);
    EXPECT_EQ(v.Dot({1, 2, 3}), 11);
    EXPECT_THAT(Cross({1, 2, 3}, {4, 5, 6}), IsAt(-3, 6, -3));
    EXPECT_THAT(v.Normalized(), IsAt(0.6, 0.8, 0));
    EXPECT_THAT(v.Normalize(), IsAt(0.6, 0.8, 0));
    EXPECT_TRUE(ZV_Vector3D(1.0005, 0, 0).IsUnit());
    EXPECT_FALSE(ZV_Vector3D(1.002, 0, 0).IsUnit());

    // Takes copies, because IsSameDirection normalizes both of its vectors in place, as the checks
    // on a and b below show.
    const auto same = [](ZV_Vector3D a, ZV_Vector3D b) { return a.IsSameDirection(b); };
    EXPECT_TRUE(same({2, 0, 0}, {5, 0.001, 0}));
    EXPECT_FALSE(same({1, 0, 0}, {-1, 0, 0}));
    // A zero vector counts as having the same direction as any other.
    EXPECT_TRUE(same({0, 0, 0}, {1, 0, 0}));
    ZV_Vector3D a(2, 0, 0);
    ZV_Vector3D b(0, 0, 3);
    EXPECT_FALSE(a.IsSameDirection(b));
    EXPECT_THAT(a, IsAt(1, 0, 0));
    EXPECT_THAT(b, IsAt(0, 0, 1));
}

TEST(Polygons, CloseTheirLoopsAndLeaveOutEmptyOnes)
{
    EXPECT_THAT(Triangle().GetContours(),
                ElementsAre(ElementsAre(IsAt(1, 1, 0), IsAt(9, 1, 0), IsAt(1, 1, 8), IsAt(1, 1, 0)),
                            ElementsAre(IsAt(2, 1, 1), IsAt(3, 1, 1), IsAt(2, 1, 2), IsAt(2, 1, 1))));
    const PolyEdgeRef edge{{{1, 0, 0}, {2, 0, 0}, false}};
    // Leading and doubled separators yield no loops. A loop of one edge gives its start twice, as
    // each loop is closed with its first point.
    EXPECT_THAT(ZV_Polygon3D_with_Openings({{}, edge, {}, {}}, {}, {0, 1, 0}).GetContours(),
                ElementsAre(ElementsAre(IsAt(1, 0, 0), IsAt(1, 0, 0))));
}

TEST(Polygons, AreInAPlaneOnlyWhenTheyLieInItAndFaceItsWay)
{
    // The normal comes first and then a point of the plane. The triangle at y = 1 is 0.0009 away
    // and passes, while 0.0011 below does not, and the length of the normal is of no account.
    const ZV_Plane3D plane({0, 5, 0}, {40, 1.0009, -7});
    EXPECT_TRUE(Triangle().IsInPlane(plane));
    EXPECT_FALSE(Triangle().IsInPlane({{0, 5, 0}, {0, 1.0011, 0}}));
    EXPECT_FALSE(Triangle({0, -1, 0}).IsInPlane(plane));
    EXPECT_FALSE(Triangle({0, 0, 0}).IsInPlane(plane));
    EXPECT_FALSE(Triangle({0, NAN, 0}).IsInPlane(plane));
    // A polygon without any vertex lies in no plane.
    EXPECT_FALSE(ZV_Polygon3D({{}}, {0, 1, 0}).IsInPlane({{0, 1, 0}, {0, 0, 0}}));

    const ZV_Body3D body = Body({Triangle({0, 2, 0}), Triangle({0, -1, 0}), Triangle({0, 3, 0})});
    EXPECT_EQ(body.GetContoursInPlane(plane).size(), 2);
    const auto found = body.GetPolygonsInPlane(plane);
    ASSERT_EQ(found.size(), 2);
    // Polygons come back in their order in the body and with their normals as given, so the second
    // one found is the third one put in.
    EXPECT_THAT(found[1].GetNormal(), IsAt(0, 3, 0));
}

// The loop is closed, and the order of the corners sets its direction: swapping x0 and x1 makes it
// run the other way round.
Contour Box(double x0, double z0, double x1, double z1)
{
    return {{x0, 7, z0}, {x1, 7, z0}, {x1, 7, z1}, {x0, 7, z1}, {x0, 7, z0}};
}

Contour Square(double low, double high)
{
    return Box(low, low, high, high);
}

// The areas of each region's loops.
std::vector<std::vector<double>> LoopAreas(const std::vector<ContourList>& regions)
{
    std::vector<std::vector<double>> areas;
    for (const ContourList& region : regions) {
        areas.emplace_back();
        for (const Contour& loop : region) {
            // Results lie at y = 0, whatever height the input had.
            EXPECT_THAT(loop.back(), IsAt(loop.front().x, 0, loop.front().z));
            // Paths are in micrometres, so areas come out 1e12 times too large. Dividing in two
            // steps with rounding between them leaves nine decimals, enough to compare exactly.
            areas.back().push_back(std::round(std::abs(ClipperLib::Area(ConvertLoopToPath(loop, false))) / 1e3) / 1e9);
        }
    }
    // Regions may come in any order, but within a region the outer loop has to be first.
    std::ranges::sort(areas);
    return areas;
}

TEST(PolygonSets, UniteAndSubtract)
{
    // In the first case two squares of area 4 share 1, which leaves 7. The nested squares of side
    // 9, 7, 5, 3 and 1 alternate between solid and hole, which gives three regions.
    const struct {
        const char* name;
        std::vector<ContourList> subjects;
        std::vector<ContourList> clips;
        bool subtract;
        std::vector<std::vector<double>> areas;
    } cases[] = {
        {"overlapping squares merge, whichever way they run", {{Square(0, 2)}}, {{Box(3, 1, 1, 3)}}, false, {{7}}},
        {"a clip inside leaves a hole", {{Square(0, 4)}}, {{Square(1, 2)}}, true, {{16, 1}}},
        {"a covering clip leaves nothing", {{Square(1, 2)}}, {{Square(0, 4)}}, true, {}},
        {"islands in holes are regions, at every depth",
         {{Square(0, 9), Square(1, 8)}, {Square(2, 7), Square(3, 6)}, {Square(4, 5)}},
         {},
         false,
         {{1}, {25, 9}, {81, 49}}},
        {"rounding noise does not keep flush faces apart",
         {{Box(0, 0, 4.8999999999999995, 1)}},
         {{Box(4.9, 0, 5, 1)}},
         false,
         {{5}}},
        {"rounding noise leaves no sliver", {{Box(0, 0, 4.9, 1)}}, {{Box(4, 0, 4.8999999999999995, 1)}}, true, {{4}}},
        {"empty lists and loops are passed over", {{}, {{}}, {{{1, 0, 1}}}}, {}, false, {}},
    };
    for (const auto& test : cases) {
        ZV_PolygonSet set(test.subjects);
        set.SetClips(test.clips);
        EXPECT_EQ(LoopAreas(test.subtract ? set.Difference() : set.Union()), test.areas) << test.name;
        // Clips count for one operation: a second one without new clips must equal the plain union
        // of the subjects.
        EXPECT_EQ(LoopAreas(set.Difference()), LoopAreas(ZV_PolygonSet(test.subjects).Union())) << test.name;
    }
}

TEST(PolygonSets, TruncateToMicrometresAndOrientLoopsForTheirRole)
{
    // Truncation goes towards zero, so -1.9 micrometres become -1 and 1999999.9 become 1999999.
    // The closing point is dropped, and z takes the place of y.
    const Contour counterClockwise = Box(-0.0000019, 0.0000019, 1.9999999, 1);
    using Path = ClipperLib::Path;
    EXPECT_EQ(ConvertLoopToPath(counterClockwise, true),
              (Path{{-1, 1}, {1999999, 1}, {1999999, 1000000}, {-1, 1000000}}));
    // The other role reverses the loop but keeps its first point.
    EXPECT_EQ(ConvertLoopToPath(counterClockwise, false),
              (Path{{-1, 1}, {-1, 1000000}, {1999999, 1000000}, {1999999, 1}}));
}

TEST(PolygonSets, CopeWithAnyCoordinate)
{
    // In micrometres the last value is 4.6e18, just within Clipper's limit of about 4.61e18;
    // 4.7e12 below lies beyond it and must throw.
    for (const double far : {1200.0, 5430000.0, 4.6e12}) {
        EXPECT_FALSE(IsPositiveLoop(Square(-far, far)));
        EXPECT_TRUE(IsPositiveLoop(Box(far, -far, -far, far)));
    }
    for (const double bad : {4.7e12, 1e300, double{INFINITY}, double{NAN}})
        EXPECT_THROW(ZV_PolygonSet({{Square(0, bad)}}).Union(), ClipperLib::clipperException);
}

} // namespace
