/*
 * Checks how tiles are refitted when their wall or slab, a touching wall or an opening is edited.
 * Each test builds a small project in a Site, changes it through Add, Change, Edit, Copy or
 * Delete, and then compares tile areas, links and parameters with values worked out by hand.
 * Changes made directly on site.project go unnoticed until a later event, which some tests use on
 * purpose. Others make a service call fail, wrap it or count the calls, to show that a failure
 * spoils no tile and that the cost stays in bounds.
 */
#include "Site.hpp"

namespace {

const std::vector<std::string> kBothSides = {kLeft, kRight};

// The wall "w", tiled on its left face, which the partition "p" splits in two.
class Refitting : public testing::Test {
protected:
    // The partition has to stand before the wall is tiled. The wall is 5 long and 2.7 high, and
    // the partition covers it from 1.9 to 2.1, which leaves 1.9 * 2.7 = 5.13 for object1 and
    // object2 to share with 2.9 * 2.7 = 7.83. Most areas below derive from these, and they are
    // listed by size, not by place.
    Refitting()
    {
        site.Add("p", Partition(2));
        site.AddTiled("w", PlainWall());
    }

    // Moves the end from 5 to 6, so the region behind the partition grows to 3.9 * 2.7 = 10.53
    // while the number of regions stays.
    void Lengthen()
    {
        site.Edit("w", [](Wall& wall) { wall.end.x = 6; });
    }

    // Fails the reading of one element.
    void MakeUnreadable(const std::string& id, GSErrCode error)
    {
        // Only reads of this element fail; the rest go on to the original service. The guid is
        // copied into the lambda, so the comparison still works after the element has been
        // deleted.
        site.Wrap<Service::GetElement>(
            [error, guid = site.Get(id).Guid()](auto original, auto token, auto* element, auto mask) {
                return element->header.guid == guid ? error : original(token, element, mask);
            });
    }

    Site site;
};

TEST_F(Refitting, TilesFollowTheirWallInPlace)
{
    site.Tile("w", kRight);
    site.Edit("w", [](Wall& wall) {
        wall.end.x = 6;
        wall.height = 2;
        wall.base = 0.5;
    });
    // The partition still cuts out 0.2, so the new height of 2 gives 1.9 * 2 and 3.9 * 2.
    EXPECT_THAT(site.Areas("w", kLeft), ElementsAre(3.8, 7.8));
    EXPECT_THAT(site.Links("w"), ElementsAre("object1:3", "object2:3", "object3:2"));
    // The tile on the right starts at the wall's far end, on the face at half the thickness of
    // 0.2, so its position moves along with the end.
    EXPECT_EQ(site.ObjectOf("object3").record.pos, (API_Coord{6, -0.1}));
    EXPECT_EQ(site.ObjectOf("object3").record.level, 0.5);
    EXPECT_EQ(site.ParameterOf("object3", "zl_wall_length"), 6);
    EXPECT_EQ(site.ParameterOf("object3", "zl_wall_height"), 2);
    EXPECT_THAT(site.undo, testing::SizeIs(2));
}

TEST_F(Refitting, EveryRegionGetsATileWithTheUsersSettingsAndFreshValues)
{
    // Stands for a setting of the user. It is put on object2 alone, so finding it on object3 later
    // shows which tile the new one was modelled on.
    site.ObjectOf("object2").parameters.push_back({"pattern", 7.0});
    // The new tile's values are fresh even when the tile that it is modelled on could not take them.
    site.Fail("Element_Change", 2);
    site.Add("crossing", PlainWall({4, -2}, {4, 2}));
    EXPECT_EQ(site.ParameterOf<Table>("object3", "zl_angles"), site.ParameterOf<Table>("object1", "zl_angles"));
    site.Change("p", Partition(2));
    // The crossing wall covers 3.9 to 4.1, which leaves lengths of 1.9, 1.8 and 0.9.
    EXPECT_THAT(site.Areas("w"), ElementsAre(2.43, 4.86, 5.13));
    EXPECT_EQ(site.ParameterOf("object3", "pattern"), 7);
    EXPECT_THAT(site.Links("object3"), ElementsAre("w:5"));

    // Runs from -1 to 6 and so through the whole wall, between heights 1 and 1.7. A strip 1 high
    // remains below and above it, and each of the three regions becomes two.
    site.Add("band", Opening{"w", -1, 1, 7, 0.7});
    EXPECT_THAT(site.Areas("w"), ElementsAre(0.9, 0.9, 1.8, 1.8, 1.9, 1.9));
    const auto calls = site.CallsOf([&] { site.Delete("band"); });
    EXPECT_THAT(site.Areas("w"), ElementsAre(2.43, 4.86, 5.13));
    // The three surplus tiles go in a single call.
    EXPECT_EQ(std::ranges::count(calls, "Element_Delete"), 1);
}

TEST_F(Refitting, TilesAreNumberedWithinTheirSide)
{
    site.Delete("p");
    site.Tile("w", kRight);
    site.Add("p", Partition(2));
    // Tiles on the left carry 3 here and those on the right 2. Object4 is the second one on the
    // left, although a tile of the right side was made before it.
    ASSERT_THAT(site.Links("w"), ElementsAre("object1:3", "object3:2", "object4:3"));
    Lengthen();
    EXPECT_THAT(site.Areas("w", kLeft), ElementsAre(5.13, 10.53));
    // Touches the right face only, so only that side gains a tile, object5.
    site.Add("q", PlainWall({2, 0}, {2, -3}));
    EXPECT_THAT(site.Links("w"), ElementsAre("object1:3", "object3:2", "object4:3", "object5:2"));
}

TEST_F(Refitting, AFlippedWallKeepsBothSidesThoughTheirLinksAreAlike)
{
    site.Delete("p");
    site.Edit("w", [](Wall& wall) { wall.flipped = true; });
    site.Tile("w", kLeft);
    site.Add("q", PlainWall({2, 0}, {2, -3}));
    EXPECT_THAT(site.Areas("w", kLeft), ElementsAre(13.5));
    // With the flip object1 went over to the right, where q now cuts the face in two. Object3 is
    // the new tile on the left. All three links carry 3, so the flag alone cannot tell the sides
    // apart.
    EXPECT_THAT(site.Areas("w", kRight), ElementsAre(5.13, 7.83));
    EXPECT_THAT(site.Links("w"), ElementsAre("object1:3", "object3:3", "object4:3"));
}

TEST_F(Refitting, AWallsOwnEditCanChangeItsNumberOfTiles)
{
    // At y = -1 the wall no longer meets the partition, and one region of 5 * 2.7 remains.
    site.Change("w", PlainWall({0, -1}, {5, -1}));
    EXPECT_THAT(site.Areas("w"), ElementsAre(13.5));
    site.Add("door", Opening{"w", 1, 0, 1, 2});
    // The door is 2 high, so lowering the wall to that height takes away the strip above it. What
    // is left lies beside the door: 1 * 2 and 3 * 2.
    site.Edit("w", [](Wall& wall) { wall.height = 2; });
    EXPECT_THAT(site.Areas("w"), ElementsAre(2, 6));
}

TEST_F(Refitting, ARebuildOfOneSideLeavesTheOtherItsTwoSets)
{
    site.Tile("w", kRight);
    site.Tile("w", kRight);
    // The left side drops from two regions to one and is rebuilt. The right had one region before
    // and after, so both of its tiles stay.
    site.Change("w", PlainWall({0, -1}, {5, -1}));
    EXPECT_THAT(site.Areas("w", kLeft), ElementsAre(13.5));
    EXPECT_THAT(site.Areas("w", kRight), ElementsAre(13.5, 13.5));
}

TEST_F(Refitting, AHairlineIsNotCountedAsARegion)
{
    // The door fills the full height from 3.995 to 4.995 and leaves a strip 0.005 wide at the end,
    // which still counts: 0.005 * 2.7 = 0.0135.
    site.Add("door", Opening{"w", 3.995, 0, 1, 2.7});
    EXPECT_THAT(site.Areas("w"), ElementsAre(0.0135, 5.1165, 5.13));
    // Now only 0.0004 is left beyond the door, too little for a tile.
    site.Edit<Opening>("door", [](Opening& door) { door.along = 3.9996; });
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.1289, 5.13));
    Lengthen();
    // The strip has grown to 1.0004 and is a region again, so it must get its tile back.
    EXPECT_THAT(site.Areas("w"), ElementsAre(2.7011, 5.1289, 5.13));
}

TEST_F(Refitting, WallsOlderThanTheAddOnAreObservedOnceTheyMatter)
{
    // Added to the project directly, so no event tells of these two walls before the side is
    // tiled.
    site.project.Add("old", PlainWall({0, 9}, {5, 9}));
    site.project.Add("old partition", PlainWall({2, 9}, {2, 12}));
    site.Tile("old", kLeft);
    site.Change("old partition", PlainWall({3, 9}, {3, 12}, 1));
    // The partition is now only 1 high and no longer parts the wall; it merely takes 0.2 * 1 from
    // 13.5.
    EXPECT_THAT(site.Areas("old"), ElementsAre(13.3));
    site.Delete("old");
    EXPECT_EQ(PlacedTiles(site.project).size(), 2);
}

TEST_F(Refitting, ASideTiledTwiceKeepsBothSetsUntilANeighboursEdit)
{
    site.Tile("w", kLeft);
    // The wall's own edit leaves the number of regions alone, so both sets are refitted in place.
    Lengthen();
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 5.13, 10.53, 10.53));
    site.Change("p", Partition(2));
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 10.53));
}

TEST_F(Refitting, ANeighbourIsLinkedForAsLongAsItTouches)
{
    site.Change("p", Partition(9));
    EXPECT_THAT(site.Areas("w"), ElementsAre(13.5));
    EXPECT_THAT(site.Links("p"), IsEmpty());
    site.Copy("p", "q", Partition(3));
    // The partitions now stand at 1 and 3, leaving lengths of 0.9, 1.8 and 1.9. The link that p
    // lost when it moved away must be back as well.
    site.Change("p", Partition(1));
    EXPECT_THAT(site.Areas("w"), ElementsAre(2.43, 4.86, 5.13));
    EXPECT_THAT(site.Links("p"), ElementsAre("w:1"));
    EXPECT_THAT(site.Links("q"), ElementsAre("w:1"));
}

TEST_F(Refitting, AnOpeningCanMoveToAnotherWall)
{
    site.AddTiled("far", PlainWall({0, 9}, {5, 9}));
    site.Add("o", Opening{"w", 3, 1, 1, 1});
    // After the edit the opening names only its new owner, yet the old wall must also be refitted
    // to close the hole.
    site.Edit<Opening>("o", [](Opening& opening) { opening.owner = "far"; });
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83));
    EXPECT_THAT(site.Areas("far"), ElementsAre(12.5));
    EXPECT_THAT(site.Links("o"), ElementsAre("far:1"));
}

TEST_F(Refitting, ADeletedPartitionTakesItsTilesAndItsGapWithIt)
{
    site.Delete("p");
    site.AddTiled("p", Partition(9), kBothSides);
    site.Change("p", Partition(2));
    ASSERT_THAT(site.Links("p"), ElementsAre("object3:3", "object4:2", "w:1"));
    // The partition is linked to its own tiles and to the wall it touches. Only the tiles may be
    // deleted with it, so the wall must never be in the list.
    site.Wrap<Service::DeleteElements>([&](auto original, auto token, auto* guids) {
        EXPECT_THAT(*guids, testing::Not(testing::Contains(site.Get("w").Guid())));
        return original(token, guids);
    });
    site.Delete("p");
    EXPECT_THAT(site.Areas("w"), ElementsAre(13.5));
    EXPECT_EQ(PlacedTiles(site.project).size(), 1);
}

TEST_F(Refitting, AHostsNeighboursAreUnlinkedWithItsLastTile)
{
    site.Get("object1").observed = site.Get("object2").observed = true;
    const auto calls = site.CallsOf([&] { site.Delete("object1"); });
    EXPECT_EQ(std::ranges::count(calls, "Element_Unlink"), 1);
    // Object2 still needs the partition's link, as a later move of the partition must reach it.
    EXPECT_THAT(site.Links("p"), ElementsAre("w:1"));
    site.Delete("object2");
    EXPECT_THAT(site.Links("p"), IsEmpty());
}

TEST_F(Refitting, ASideWithoutRegionsKeepsItsTiles)
{
    // Reaches from -1 to 8 and past the top, so nothing of the face is left. The tiles keep their
    // areas but still take the wall's new length.
    site.Add("all", Opening{"w", -1, -1, 9, 9});
    Lengthen();
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83));
    EXPECT_EQ(site.ParameterOf("object1", "zl_wall_length"), 6);
}

TEST_F(Refitting, SlantedAndCurvedWallsGetTheirMessageOnceAndNoTileChanges)
{
    const std::string before = site.Describe("w");
    // Slanted and curved at once, but only the slant is reported. The next edit sets it upright,
    // and only then does the curve get its message.
    site.Change("w", Wall{.begin = {0, 9}, .end = {7, 9}, .height = 1, .thickness = 1, .slant = 1.5, .arc = 1});
    site.Edit("w", [](Wall& wall) { wall.slant = kPi / 2; });
    EXPECT_THAT(site.TakeReports(), ElementsAre("!Zelvo Tiling software does not support slanted walls.",
                                                "!Zelvo Tiling software does not support curved walls."));
    EXPECT_EQ(site.Describe("w"), before);
}

TEST_F(Refitting, ARefreshRefitsInPlaceAndOtherEventsDoNothing)
{
    // The change goes in without an event, so a refit by one of the events below would show up as
    // service calls.
    site.project.Change(site.Get("w"), PlainWall({0, -1}, {5, -1}));
    for (const Int32 event : {0, 6, 11, 13})
        EXPECT_THAT(site.CallsOf([&] { site.Notify(ElementEvent{event}, site.Get("w")); }), IsEmpty());
    site.Notify(ElementEvent::Refresh, site.Get("w"));
    // There is one region now, yet a refresh deletes nothing: both tiles take the full area.
    EXPECT_THAT(site.Areas("w"), ElementsAre(13.5, 13.5));
    site.project.Change(site.Get("w"), PlainWall({0, -1}, {4, -1}));
    site.Notify(ElementEvent::Edit, site.Get("w"));
    EXPECT_THAT(site.Areas("w"), ElementsAre(10.8, 10.8));
}

TEST_F(Refitting, WithoutARelationRecordOnlyStoryAndLevelFollow)
{
    site.Fail("Element_GetRelations");
    // Moves, lengthens and lowers the wall too, but without the record none of that may reach the
    // tiles, whose position and areas stay as they were.
    site.Change("w", Wall{.begin = {0, 9}, .end = {7, 9}, .height = 1, .thickness = 1, .base = 0.4, .story = 1});
    const API_ObjectType& tile = site.ObjectOf("object2").record;
    EXPECT_EQ(tile.head.floorInd, 1);
    EXPECT_EQ(tile.level, 0.4);
    EXPECT_EQ(tile.pos, (API_Coord{0, 0.1}));
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83));
}

TEST_F(Refitting, AFootprintWithMoreCornersIsRefittedInFull)
{
    site.Wrap<Service::GetRelations>(
        [](auto original, auto token, auto guid, auto type, auto* relation, auto variation) {
            // The real service runs first, because it fills the record whose contour end is then
            // raised. Its error is passed on unchanged.
            const GSErrCode error = original(token, guid, type, relation, variation);
            (*relation->pends)[1] = 7;
            return error;
        });
    Lengthen();
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 10.53));
}

TEST_F(Refitting, AnUnreadableTileIsSkippedAndKeepsItsRegion)
{
    const double kept = site.Tiles("w").at(0).area;
    // A general error does not prove that the tile is gone. It must go on counting as the holder
    // of its region, or a second tile would be put there.
    MakeUnreadable("object1", APIERR_GENERAL);
    site.Change("p", Partition(2));
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83));
    site.Add("q", Partition(4));
    site.Delete("q");
    site.Delete("p");
    // Without q and p one region is left, but the tile that cannot be read is neither changed nor
    // deleted.
    ASSERT_EQ(site.Tiles("w").size(), 2);
    EXPECT_EQ(site.Tiles("w").at(0).area, kept);
}

TEST_F(Refitting, ALinkToATileThatIsGoneIsNotCounted)
{
    // Unlike a general error, this one means that the tile no longer exists. Its region is open
    // and gets a new tile, so two remain once object1 is really deleted.
    MakeUnreadable("object1", APIERR_DELETED);
    site.Change("p", Partition(2));
    site.Delete("object1");
    EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83));
}

TEST_F(Refitting, AFailedReadAddsAndDeletesNothing)
{
    for (const char* service : {"Element_GetMemo", "OPAR", "GPAR", "GSTO", "Element_Get3DInfo", "3D_GetComponent"}) {
        site.Fail(service, 1);
        // Would make three regions. When a read fails, the count cannot be relied on, and the two
        // tiles must stay.
        site.Add("q", Partition(4));
        EXPECT_EQ(site.Tiles("w").size(), 2) << service;
        site.Delete("q");
        EXPECT_THAT(site.Areas("w"), ElementsAre(5.13, 7.83)) << service;
    }
}

// One failure anywhere in an edit that changes nothing must not spoil a tile, nor a link that a later edit needs.
TEST_F(Refitting, NoSingleFailureDamagesTilesThatWereRight)
{
    const Opening window{"w", 3, 1, 1, 1};
    site.Add("o", window);
    const std::vector<PlacedTile> right = site.Tiles("w");
    for (const auto& edit : {std::pair<std::string, Element>{"p", Partition(2)}, {"w", PlainWall()}, {"o", window}}) {
        // An undisturbed run counts the calls, so that the loop can then fail each of them in
        // turn.
        const size_t calls = site.CallsOf([&] { site.Change(edit.first, edit.second); }).size();
        for (size_t failing = 1; failing <= calls; ++failing) {
            site.calls = 0;
            // Fails exactly the call whose number equals failing, which is why the counter goes
            // back to zero before each run.
            site.watcher = [&](std::string_view) { return site.calls == failing ? APIERR_GENERAL : NoError; };
            site.Change(edit.first, edit.second);
            ASSERT_TRUE(SameRegions(site.Tiles("w"), right)) << edit.first << ", call " << failing;
            // A lost link would leave the tiles right for now, but the next edit of this element
            // would no longer reach the wall.
            ASSERT_THAT(site.Links("p"), ElementsAre("w:1")) << edit.first << ", call " << failing;
            ASSERT_THAT(site.Links("o"), ElementsAre("w:1")) << edit.first << ", call " << failing;
        }
    }
}

TEST_F(Refitting, SurplusTilesThatCouldNotGoAreDeletedAtTheNextEdit)
{
    // Away from the partition the wall has one region, so one of its two tiles is surplus.
    const Wall offPartition = PlainWall({0, -1}, {5, -1});
    for (const char* service : {"Element_Delete", "Element_Change", "Element_GetMemo"}) {
        site.Fail(service);
        site.Change("w", offPartition);
        EXPECT_EQ(site.Tiles("w").size(), 2) << service;
        site.Fail("");
        // The same edit again changes nothing in the wall, but has to notice the tile that was
        // left over.
        site.Change("w", offPartition);
        EXPECT_THAT(site.Areas("w"), ElementsAre(13.5)) << service;
        // Brings the second region back, so that the next service starts from two tiles too.
        site.Change("w", PlainWall());
    }

    site.Fail("Element_GetLinkFlags", 2);
    site.Delete("p");
    Lengthen();
    // One tile for the whole wall, 6 * 2.7.
    EXPECT_THAT(site.Areas("w"), ElementsAre(16.2));
}

TEST_F(Refitting, AnExceptionAtOneHostDoesNotStopTheNext)
{
    site.AddTiled("opposite", PlainWall({0, 4}, {5, 4}), {kRight});
    site.watcher = [thrown = false](std::string_view service) mutable {
        // The exchange lets only the first such call throw, so just one host is hit.
        return service == "GSTO" && !std::exchange(thrown, true) ? throw std::runtime_error("broken") : NoError;
    };
    // Touches both tiled walls. The first refit breaks off, but the opposite wall must still be
    // cut into 3.9 and 0.9.
    site.Add("across", PlainWall({4, 0}, {4, 4}));
    EXPECT_THAT(site.TakeReports(), ElementsAre("broken"));
    EXPECT_THAT(site.Areas("opposite"), ElementsAre(2.43, 10.53));
    EXPECT_THAT(site.Links("across"), ElementsAre("w:1", "opposite:1"));
}

TEST(EndAngles, FollowTheKindsOfJunction)
{
    // A quarter turn: the angle of an end that meets no other wall.
    constexpr double kFree = 1.5707963268;
    const struct {
        const char* name;
        std::vector<Wall> around;
        std::vector<double> angles;
    } cases[] = {
        {"free", {}, {kFree, kFree}},
        {"a corner at the begin", {Partition(0)}, {kPi / 4, kFree}},
        {"a corner at the end", {PlainWall({5, 0}, {8, 3})}, {kFree, 3 * kPi / 8}},
        {"a stem: the odd last angle is dropped", {PlainWall({2, 0}, {4, 2})}, {kFree, 3 * kPi / 8}},
        {"a stem that ends level with the end", {PlainWall({2, 0}, {5, 3}), Partition(1)}, {kFree, 3 * kPi / 8}},
        {"ending on a wall", {PlainWall({5, -2}, {5, 2})}, {kFree, 3 * kPi / 4, kPi / 4, kFree}},
        {"crossing", {PlainWall({2, -2}, {2, 2})}, {kFree, 3 * kPi / 4, kPi / 4, kFree}},
        {"a stem at the start is a contact",
         {PlainWall({-3, 0}, {0, 0}), Partition(0), Partition(2)},
         {0, kPi / 2, kPi / 2, kFree}},
        {"a stem that only begins level with the start", {PlainWall({0, 2}, {2, 0})}, {3 * kPi / 8, kFree}},
    };
    for (const auto& test : cases) {
        Site site;
        for (const Wall& wall : test.around)
            site.Add("other" + std::to_string(site.project.All().size()), wall);
        site.AddTiled("w", PlainWall(), {kRight});
        // Puts in the same wall again, so that the angles checked are those of a refit.
        site.Change("w", PlainWall());
        // The values are compared row after row, two to a row, so a wall cut in two has four.
        const Table& angles = site.ParameterOf<Table>("object1", "zl_angles");
        EXPECT_EQ(angles.columns, 2);
        EXPECT_THAT(angles.values, testing::Pointwise(testing::DoubleNear(1e-5), test.angles)) << test.name;
    }
}

TEST(SlabTiles, FollowTheSlabAndKeepTheUsersLift)
{
    Site site;
    site.AddTiled("s", Floor(0.2));
    API_ObjectType& tile = site.ObjectOf("object1").record;
    // The user's lift of 0.05 above the slab. The reference reaches the stored record, so the
    // checks below see what the refit writes.
    tile.level += 0.05;
    site.Change("s", Slab{{{1, 1}, {1, 4}, {-1, 1}}, {}, 0.5, 1});
    // The slab rises from 0.2 to 0.5 and the lift is kept on top. Position and angle come from the
    // first edge, which runs from (1, 1) to (1, 4).
    EXPECT_NEAR(tile.level, 0.55, 1e-12);
    EXPECT_EQ(tile.head.floorInd, 1);
    EXPECT_EQ(tile.pos, (API_Coord{1, 1}));
    EXPECT_EQ(tile.angle, kPi / 2);
    EXPECT_THAT(site.Areas("s"), ElementsAre(3));
    // An opening's event catches up with an outline that changed unnoticed.
    site.project.Change(site.Get("s"), Floor(0.5));
    site.Add("o", Opening{"s"});
    EXPECT_THAT(site.Areas("s"), ElementsAre(20));
    site.Delete("s");
    // The opening and the tile must go together with their slab.
    EXPECT_THAT(site.project.All(), IsEmpty());
}

TEST(SlabTiles, DoNotDriftOrSufferFromFailedReads)
{
    Site site;
    site.AddTiled("s", Floor(0.2));
    const std::string before = site.Describe("s");
    site.Add("o", Opening{"s"});
    site.Change("o", Opening{"s"});
    site.Delete("o");
    site.Fail("Notify_GetParentElement");
    site.Change("s", Floor(0.2));
    EXPECT_EQ(site.Describe("s"), before);

    // Without the outline, story and level follow all the same.
    const Slab moved{{{1, 1}, {1, 4}, {-1, 1}}, {}, 0.5, 1};
    // Only the second read of the outline in this edit fails.
    site.Fail("Element_GetMemo", 2);
    site.Change("s", moved);
    const API_ObjectType& tile = site.ObjectOf("object1").record;
    EXPECT_EQ(tile.head.floorInd, 1);
    EXPECT_NEAR(tile.level, 0.5, 1e-12);
    EXPECT_EQ(tile.pos, (API_Coord{0, 0}));
    EXPECT_EQ(tile.angle, 0);
    EXPECT_THAT(site.Areas("s"), ElementsAre(20));
    site.Change("s", moved);
    // The level had already followed. Adding the slab's rise of 0.3 a second time would give 0.8.
    EXPECT_NEAR(tile.level, 0.5, 1e-12);
    EXPECT_THAT(site.Areas("s"), ElementsAre(3));
}

TEST(RefitCost, GrowsWithTheNeighboursAndNotWithTheProject)
{
    const auto callsToMoveOne = [](int partitions, int unrelated) {
        Site site;
        for (int i = 0; i < unrelated; ++i)
            site.Add("far" + std::to_string(i), PlainWall({0, 10.0 + i}, {5, 10.0 + i}));
        for (int i = 1; i <= partitions; ++i)
            site.Add("p" + std::to_string(i), Partition(i));
        // The wall ends one beyond the last partition, so all of them lie within it.
        site.AddTiled("w", PlainWall({0, 0}, {partitions + 1.0, 0}), kBothSides);
        return static_cast<double>(site.CallsOf([&] { site.Change("p1", Partition(1.3)); }).size());
    };
    // Four times the partitions may cost about four times the calls. Work that grew with their
    // square would come to sixteen times.
    EXPECT_LE(callsToMoveOne(64, 0), 4.5 * callsToMoveOne(16, 0));
    // Walls that do not touch must not cost a single call more.
    EXPECT_EQ(callsToMoveOne(16, 2000), callsToMoveOne(16, 0));
}

} // namespace
