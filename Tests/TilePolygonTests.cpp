/*
 * Follows a tile's outline from the host's memo or a wall surface to the rows stored in an
 * object's parameters. Slab outlines go through BuildFromMemo and wall outlines through
 * BuildTilePolygons, and Rows reads either back in the form the object receives. The last tests
 * cover the routines that write and read single parameters. Memos are made by hand, so broken ones
 * can be tried too.
 */
#include "AddOn/Owners.hpp"
#include "HostControl.hpp"
#include "Records.hpp"
#include "Site.hpp"
#include "TileParameters.hpp"
#include "TilePolygon.hpp"

namespace {

class TileOutlines : public testing::Test {
protected:
    static ElementMemo Memo(const Loop& outline, const std::vector<Loop>& holes = {})
    {
        ElementMemo memo;
        *memo = Handout().Polygon(outline, holes);
        return memo;
    }

    static ElementMemo WithParameters(const Parameters& parameters)
    {
        ElementMemo memo;
        memo->params = Handout().ParameterList(parameters);
        return memo;
    }

    // Each row is a mark, x and y. The mark is 0 for a corner and -1 for the row that ends a loop,
    // which repeats the loop's first corner.
    static std::vector<double> Rows(const TilePolygon& polygon)
    {
        ElementMemo memo = WithParameters({{"zl_coords", Table{}}});
        EXPECT_TRUE(WriteCoordsParameter(polygon, *memo));
        const Table table = std::get<Table>(ReadParameters(memo->params).at(0).value);
        EXPECT_EQ(table.columns, 3);
        return table.values;
    }

    // The routines under test are linked into this program and get their services from this site.
    Site site{kLinked};
    TilePolygon polygon;
};

TEST_F(TileOutlines, OfASlabStartAtTheOriginAndRunCounterClockwise)
{
    // The first corner, (1, 1), becomes the origin, so the hole's (2, 2) is stored as (1, 1). Both
    // memos describe the same region with opposite directions and must give the same rows.
    const std::vector<double> rows = {0, 0, 0, 0, 3, 0, 0,   3, 2, 0, 0,  2, -1, 0,
                                      0, 0, 1, 1, 0, 2, 0.5, 0, 2, 1, -1, 1, 1};
    ASSERT_TRUE(polygon.BuildFromMemo(*Memo({{1, 1}, {1, 3}, {4, 3}, {4, 1}}, {{{2, 2}, {3, 2}, {3, 1.5}}})));
    EXPECT_EQ(Rows(polygon), rows);
    ASSERT_TRUE(polygon.BuildFromMemo(*Memo({{1, 1}, {4, 1}, {4, 3}, {1, 3}}, {{{2, 2}, {3, 1.5}, {3, 2}}})));
    EXPECT_EQ(Rows(polygon), rows);
}

TEST_F(TileOutlines, CutArcsIntoChords)
{
    // The outline is a rectangle of 16 square metres. A quarter circle of radius 2 adds a segment
    // of 2 * (pi / 2 - 1) = 1.1416, and 16 chords reach 1.1365 of it. They need 15 extra points,
    // and a half circle with 32 chords needs 31. A negative arc bends inwards, and 0.05 is too
    // flat to be divided.
    const struct {
        double arc;
        size_t added;
        double bulge;
    } cases[] = {{kPi / 2, 15, 1.1365}, {-kPi / 2, 15, -1.1365}, {kPi, 31, 3.1365}, {0.05, 0, 0}, {1e-6, 0, 0}};
    for (const auto& [arc, added, bulge] : cases) {
        // The arc is on the closing edge, whose chord is that of a quarter circle of radius 2.
        ASSERT_TRUE(polygon.BuildFromMemo(*Memo({{0, 0}, {4, 4}, {2, 6}, {-2, 2, arc}})));
        EXPECT_EQ(polygon.GetOuterPointCount(), 4 + added) << arc;
        EXPECT_NEAR(ComputeSignedArea(polygon.GetOuter()), 16 + bulge, 1e-3) << arc;
    }
}

TEST_F(TileOutlines, AreRefusedFromABrokenMemo)
{
    // The first corner carries an arc so that the last two cases have one to spoil. INT32_MAX
    // would overflow if one were added to it, and an angle of 1e18 would ask for chords almost
    // without end.
    const std::pair<const char*, void (*)(API_ElementMemo&)> cases[] = {
        {"no coordinates", [](API_ElementMemo& m) { BMKillHandle(&m.coords); }},
        {"no contour ends", [](API_ElementMemo& m) { BMKillHandle(&m.pends); }},
        {"a contour past the coordinates", [](API_ElementMemo& m) { (*m.pends)[2] = 9; }},
        {"a contour before them", [](API_ElementMemo& m) { (*m.pends)[0] = -3; }},
        {"contours out of order", [](API_ElementMemo& m) { (*m.pends)[0] = INT32_MAX; }},
        {"an arc that ends nowhere", [](API_ElementMemo& m) { (*m.parcs)[0].endIndex = 99; }},
        {"an arc that never ends", [](API_ElementMemo& m) { (*m.parcs)[0].angle = 1e18; }},
    };
    for (const auto& [name, spoil] : cases) {
        ElementMemo memo = Memo({{0, 0, 1}, {4, 0}, {0, 4}}, {{{1, 1}, {2, 1}, {1, 2}}});
        // A good build first fills the polygon, so the counts below show that a refusal also
        // empties it.
        ASSERT_TRUE(polygon.BuildFromMemo(*memo));
        spoil(*memo);
        EXPECT_FALSE(polygon.BuildFromMemo(*memo)) << name;
        EXPECT_EQ(polygon.GetOuterPointCount() + polygon.GetHoleCount(), 0) << name;
    }
}

TEST_F(TileOutlines, OfAWallKeepTheirLoopsAsTheyStand)
{
    // The outer loop runs clockwise and repeats its first corner. Neither is changed, so four
    // points become five rows.
    const TileSurface surface{{{0, 0}, {0, 9}, {9, 0}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {1, 1}},
                              {1, 1, 1, -1, 1, 1, 1, -1}};
    // The second of two equal surfaces is checked, so anything carried over from the first would
    // show.
    const std::vector<TilePolygon> polygons = BuildTilePolygons({surface, surface});
    ASSERT_EQ(polygons.size(), 2);
    EXPECT_THAT(Rows(polygons[1]), ElementsAre(0, 0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, -1, 0, 0, //
                                               0, 1, 1, 0, 2, 1, 0, 1, 2, 0, 1, 1, -1, 1, 1));
}

TEST_F(TileOutlines, ParametersAreWrittenByExactName)
{
    // Both parameters called "size" are written, the longer name and the capital one are left
    // alone, and an absent name changes nothing.
    ElementMemo memo = WithParameters({{"size", 1.0}, {"size_b", 1.0}, {"Size", 1.0}, {"size", 1.0}});
    WriteRealParameter(memo->params, "size", 2);
    WriteRealParameter(memo->params, "absent", 3);
    EXPECT_EQ(ReadParameters(memo->params), (Parameters{{"size", 2.0}, {"size_b", 1.0}, {"Size", 1.0}, {"size", 2.0}}));

    // The first "f" is 1, yet 0.4 in the second gives false, so the last of equal names decides. A
    // magnitude of 0.5 already counts as set, and so does NaN.
    for (const auto& [value, flag] : {std::pair{0.4, false}, {0.5, true}, {-0.5, true}, {double{NAN}, true}})
        EXPECT_EQ(ReadFlagParameter(WithParameters({{"f", 1.0}, {"f", value}})->params, "f"), flag) << value;
    EXPECT_FALSE(ReadFlagParameter(memo->params, "absent"));
}

TEST_F(TileOutlines, AnArrayStaysAsItWasUnlessAWholeRowCanBeWritten)
{
    const Parameters before = {{"a", Table{2, {7, 8, 9, 10}}}};
    ElementMemo memo = WithParameters(before);
    // One value does not fill a row of two, so nothing is written.
    WriteArrayParameter(memo->params, "a", std::array{1.0}, 2);
    {
        // With memory refused the old array must survive, so it may not be given up before the new
        // one exists.
        const ScopedValue refusing(HostControl::Hooks().refuseAllocation, [] { return true; });
        EXPECT_FALSE(WriteArrayParameter(memo->params, "a", std::array{1.0, 2.0}, 2));
    }
    EXPECT_EQ(ReadParameters(memo->params), before);
    // Three values make one whole row of two; the third is dropped, and the table shrinks from two
    // rows to one.
    WriteArrayParameter(memo->params, "a", std::array{1.0, 2.0, 3.0}, 2);
    EXPECT_EQ(ReadParameters(memo->params), (Parameters{{"a", Table{2, {1, 2}}}}));
}

} // namespace
