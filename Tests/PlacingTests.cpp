/*
 * Checks where tiles are placed on walls and slabs, what is stored with them and what happens when
 * placing fails. A test describes elements, adds them to a Site, presses a tool with prepared
 * clicks and reads the placed tiles back as loops, areas, parameters and links. Expected values
 * come from the plain dimensions of the elements: the usual wall is 5 m long, 2.7 m high and 0.2 m
 * thick, with its reference line in the middle. Service failures are injected by name and call
 * number, and the tests then check both what was placed and what was reported.
 */
#include "HostControl.hpp"
#include "Site.hpp"

namespace {

// The opening belongs to the element with the id "w", so a wall must have been added under that id
// first. Its position is measured along that wall and does not change when the wall is moved.
Opening Window(double along, double sill, double width, double height)
{
    return {"w", along, sill, width, height};
}

Wall Raised(Wall wall, double base)
{
    wall.base = base;
    return wall;
}

void AddAll(Site& site, const std::vector<Element>& elements)
{
    // The id comes from the number of elements present, which keeps ids apart as long as nothing
    // is deleted between two additions.
    for (const Element& element : elements)
        site.Add("other" + std::to_string(site.project.All().size()), element);
}

TEST(Placing, CoversWhatIsExposedOfAFace)
{
    // A free face has 5 x 2.7 = 13.5 m². A window takes 1.2 x 1.4 = 1.68 and leaves 11.82. A
    // partition at 2 covers 1.9 to 2.1, which leaves 1.9 x 2.7 = 5.13 and 2.9 x 2.7 = 7.83. At a
    // corner the inner face is 4.9 long (13.23) and the outer one 5.1 (13.77). A corner wall 3 m
    // high adds its end above the lower wall, 0.2 x 0.3 = 0.06, to the outer face. One that is 1 m
    // high takes 0.2 x 1 from an upper face of 5.1 and leaves 13.57.
    const struct {
        const char* name;
        std::vector<Element> around;
        std::vector<double> left;
        std::vector<double> right;
        // Counts holes on the left side alone. In the ring case the openings enclose 2 x 1.5 = 3
        // m², so the outer tile has 10.5 with one hole, and the island inside has 1.5 x 1 = 1.5.
        // The hairline case ends at 3.9996 x 2.7 = 10.79892, listed as 10.7989, and the strip of
        // 0.4 mm beside the door is dropped, while one of 5 mm gives 0.0135.
        size_t leftHoles = 0;
    } cases[] = {
        {"a free wall", {}, {13.5}, {13.5}},
        {"a window leaves a hole", {Window(1, 0.9, 1.2, 1.4)}, {11.82}, {11.82}, 1},
        {"a door leaves a notch", {Window(1, 0, 1, 2)}, {11.5}, {11.5}},
        {"a partition splits the face", {Partition(2)}, {5.13, 7.83}, {13.5}},
        {"a low partition leaves a notch", {Partition(2, 1)}, {13.3}, {13.5}},
        {"a raised one leaves a hole", {Raised(Partition(2, 1), 1)}, {13.3}, {13.5}, 1},
        {"a mitred corner", {Partition(5)}, {13.23}, {13.77}},
        {"the end of a taller corner wall is added", {Partition(5, 3)}, {13.23}, {13.83}},
        {"a lower corner wall is cut out", {Partition(5, 1)}, {13.57}, {13.77}},
        {"a crossing wall splits both faces", {PlainWall({2, -2}, {2, 2})}, {5.13, 7.83}, {5.13, 7.83}},
        {"so does a taller one", {PlainWall({2, -2}, {2, 2}, 3)}, {5.13, 7.83}, {5.13, 7.83}},
        {"a wall in line adds nothing", {PlainWall({5, 0}, {9, 0})}, {13.5}, {13.5}},
        {"nor does one almost in line", {PlainWall({5, 0}, {10, 0.0005})}, {13.5}, {13.5}},
        {"nor one that is drawn towards it", {PlainWall({6, -0.0009}, {5, 0})}, {13.5}, {13.5}},
        {"overlapping partitions are both cut out", {Partition(2), Partition(2.1)}, {5.13, 7.56}, {13.5}},
        {"a hairline beside a door gets no tile", {Window(3.9996, 0, 1, 2.7)}, {10.7989}, {10.7989}},
        {"nor does one around a window", {Window(0.0004, 0.0004, 4.9992, 2.6992)}, {}, {}},
        {"a strip of 5 mm does", {Window(3.995, 0, 1, 2.7)}, {0.0135, 10.7865}, {0.0135, 10.7865}},
        {"four openings in a ring leave an island",
         {Window(1, 0.5, 2, 0.25), Window(1, 1.75, 2, 0.25), Window(1, 0.5, 0.25, 1.5), Window(2.75, 0.5, 0.25, 1.5)},
         {1.5, 10.5},
         {1.5, 10.5},
         1},
        {"no face of its own: no tile, not even on a flush neighbour", {Partition(5, 3), Window(-1, -1, 7, 5)}, {}, {}},
    };
    for (const auto& test : cases) {
        // The second origin repeats the case far from zero and turned by 0.6 radians. Coordinates
        // in the millions leave fewer digits for millimetres, yet the areas must come out the
        // same.
        for (const Point origin : {Point{0, 0}, Point{456000, 5430000}}) {
            SCOPED_TRACE(test.name + std::string(origin.x == 0 ? "" : ", at survey coordinates"));
            const double turn = origin.x == 0 ? 0 : 0.6;
            Site site;
            site.Add("w", Moved(PlainWall(), turn, origin));
            for (const Element& element : test.around) {
                const auto* wall = std::get_if<Wall>(&element);
                // Walls are moved along with the tiled wall. Openings go in unchanged, because
                // they are placed relative to it.
                AddAll(site, {wall != nullptr ? Moved(*wall, turn, origin) : element});
            }
            site.Tile("w", kLeft);
            site.Tile("w", kRight);
            EXPECT_EQ(site.Areas("w", kLeft), test.left);
            EXPECT_EQ(site.Areas("w", kRight), test.right);
            size_t holes = 0;
            // The first loop of a tile is its outline, so the rest are holes.
            for (const PlacedTile& tile : site.Tiles("w", kLeft))
                holes += tile.loops.size() - 1;
            EXPECT_EQ(holes, test.leftHoles);
            EXPECT_THAT(site.reports, IsEmpty());
        }
    }
}

// Turning the corner in steps of one degree shifts the rounding of the coordinates each time. A
// single area of 5.1 x 2.7 + 0.2 x 0.3 = 13.83 shows that the end of the taller wall was joined to
// the face and did not become a second tile.
TEST(Placing, AFlushCornerIsOneTileAtEveryRotation)
{
    Site site;
    for (int degrees = 0; degrees < 360; ++degrees) {
        site.Add("tall", Moved(Partition(5, 3), degrees * kPi / 180));
        site.AddTiled("low", Moved(PlainWall(), degrees * kPi / 180), {kRight});
        EXPECT_THAT(site.Areas("low"), ElementsAre(13.83)) << degrees;
        // Both ids are used again in the next round, so both walls have to go.
        site.Delete("low");
        site.Delete("tall");
    }
}

// The face of a wall with a window 1 m from its begin, worked out from the wall's description alone.
PlacedTile ExpectedFace(const Wall& wall, double storyLevel, const std::string& side)
{
    const Point along = (wall.end - wall.begin).Unit();
    // Distance from the reference line to the clicked face. With a thickness of 0.2 and an offset
    // of 0.05, the left face is 0.05 away and the right one 0.15; flipping the wall swaps the two.
    // An offset of -0.3 gives a negative distance, which puts the left face on the right of the
    // line.
    const double outside = (side == kLeft) != wall.flipped ? wall.offset : wall.thickness - wall.offset;
    const Point start = wall.begin + along.TurnedLeft() * (side == kLeft ? outside : -outside);
    const auto rectangle = [&](double x0, double z0, double x1, double z1) {
        const Point a = start + along * x0;
        const Point b = start + along * x1;
        const double z = storyLevel + wall.base;
        return std::vector<API_Coord3D>{{a.x, a.y, z + z0}, {b.x, b.y, z + z0}, {b.x, b.y, z + z1}, {a.x, a.y, z + z1}};
    };
    // The first loop is the whole face and the second the window, so the area is 13.5 - 1.68 =
    // 11.82.
    return {.side = side, .loops = {rectangle(0, 0, 5, 2.7), rectangle(1, 0.9, 2.2, 2.3)}, .area = 11.82};
}

void ExpectTilesOnClickedFaces(Site& site, const Wall& wall)
{
    for (const char* side : {kLeft, kRight}) {
        site.Add("w", wall);
        site.Add("o", Window(1, 0.9, 1.2, 1.4));
        site.Tile("w", side);
        const PlacedTile expected = ExpectedFace(wall, site.project.stories.Level(wall.story), side);
        EXPECT_TRUE(SameRegions(site.Tiles("w"), {expected})) << side;
        // Writes the same wall once more, which makes the add-on fit the tile again. The result
        // must match the first placing exactly as that matched the description.
        site.Change("w", wall);
        EXPECT_TRUE(SameRegions(site.Tiles("w"), {expected})) << side << ", re-fitted";
        // The ids are used again for the other side and by the caller's next wall.
        site.Delete("w");
    }
}

TEST(Placing, TilesLieOnTheClickedFace)
{
    Site site;
    // Due west. The second runs at -pi while its faces, rounded, run at pi.
    std::vector<Wall> walls = {PlainWall({5, 1e-15}, {0, 0}), PlainWall({5, 1e-20}, {0, 0})};
    for (const double direction : {0.0, 0.7, kPi / 2, 2.5, kPi, -kPi / 2})
        walls.push_back(Moved(PlainWall(), direction, {3, -2}));
    int count = 0;
    for (Wall wall : walls) {
        for (const double offset : {0.0, 0.05, 0.2, 0.5, -0.3}) {
            for (const bool flipped : {false, true}) {
                wall.offset = offset;
                wall.flipped = flipped;
                // Story runs through -1, 0 and 1 while the base runs through 0 to 0.45. As 3 and 4
                // have no common factor, twelve walls in a row meet all the pairs, and the 80
                // walls here cover them several times.
                wall.story = static_cast<short>(++count % 3 - 1);
                wall.base = count % 4 * 0.15;
                SCOPED_TRACE(testing::Message() << "to " << wall.end.x << ", " << wall.end.y << " offset " << offset
                                                << " flipped " << flipped);
                ExpectTilesOnClickedFaces(site, wall);
            }
        }
    }
}

TEST(Placing, FindsTheFacesWhateverTheFootprintLooksLike)
{
    // The corners of the footprint are entries 1 to 4, hence the offsets from 1 up to 5 as the
    // end. Rotating by two starts at the opposite corner, and by one at the next corner, so the
    // first side runs across the wall. The last two cases take away the count of corners or the
    // list of ends itself, and the faces must still be found.
    const std::pair<const char*, std::function<void(API_WallRelation&)>> cases[] = {
        {"from the far end", [](API_WallRelation& r) { std::rotate(*r.coords + 1, *r.coords + 3, *r.coords + 5); }},
        {"starting across", [](API_WallRelation& r) { std::rotate(*r.coords + 1, *r.coords + 2, *r.coords + 5); }},
        {"clockwise", [](API_WallRelation& r) { std::reverse(*r.coords + 1, *r.coords + 5); }},
        {"not four corners", [](API_WallRelation& r) { (*r.pends)[1] = 7; }},
        {"missing", [](API_WallRelation& r) { BMKillHandle(&r.pends); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.first);
        Site site;
        // Tiled before the wrapper is in place, so this wall is read with a sound footprint.
        site.AddTiled("earlier", PlainWall({9, 9}, {9, 20}));
        site.Wrap<Service::GetRelations>(
            [&](auto original, auto token, auto guid, auto type, auto* relation, auto variation) {
                // The original call fills the relation first; the case then spoils it before the
                // add-on sees it.
                const GSErrCode error = original(token, guid, type, relation, variation);
                test.second(*relation);
                return error;
            });
        Wall wall = Moved(PlainWall(), 2);
        wall.offset = 0.05;
        for (const bool flipped : {false, true}) {
            wall.flipped = flipped;
            ExpectTilesOnClickedFaces(site, wall);
            const API_RubberLineType& line = site.rubberLine;
            const Point shown{line.second.x - line.first.x, line.second.y - line.first.y};
            // A positive product means that the shown line runs the same way as the wall,
            // whichever corner its footprint starts from.
            EXPECT_GT(shown.Dot(wall.end - wall.begin), 0) << "the side line runs from end to begin";
        }
    }
}

// The jog is 0.15 long but 0.2 thick, so its longest sides are not its faces. The neighbours' left
// faces lie at y = 0.1 and y = 0.15 + 0.1 = 0.25, and the tile on the jog's left has to reach from
// one to the other.
TEST(Placing, AShortJogGetsItsTilesOnTheRightFaces)
{
    Site site;
    AddAll(site, {PlainWall({-3, 0}, {0, 0}), PlainWall({0, 0.15}, {3, 0.15})});
    site.Add("jog", PlainWall({0, 0}, {0, 0.15}));
    site.Tile("jog", kLeft);
    const std::vector<PlacedTile> tiles = site.Tiles("jog", kLeft);
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_NEAR(std::ranges::min(tiles[0].loops[0], {}, &API_Coord3D::y).y, 0.1, 1e-9);
    EXPECT_NEAR(std::ranges::max(tiles[0].loops[0], {}, &API_Coord3D::y).y, 0.25, 1e-9);
}

TEST(Placing, AJogJustOffAnAxisIsTiledWhereARefitPutsIt)
{
    const Point kink{0.22, 0.00005};
    for (const char* side : {kLeft, kRight}) {
        Site site;
        AddAll(site, {PlainWall({0, 3}, {0, 0}), PlainWall(kink, {kink.x, -3})});
        site.AddTiled("jog", PlainWall({0, 0}, kink), {side});
        const std::vector<PlacedTile> placed = site.Tiles("jog", side);
        ASSERT_EQ(placed.size(), 1) << side;
        for (const API_Coord3D& corner : placed[0].loops[0])
            EXPECT_NEAR(kink.Unit().Cross({corner.x, corner.y}), placed[0].side == kLeft ? 0.1 : -0.1, 1e-9) << side;
        // Each neighbour takes half its thickness from the length: 0.22 - 0.1 - 0.1 = 0.02.
        EXPECT_NEAR(site.ParameterOf("object1", "zl_wall_length"), 0.02, 1e-4);
        site.Change("jog", PlainWall({0, 0}, kink));
        EXPECT_TRUE(SameRegions(site.Tiles("jog"), placed)) << side;
    }
}

TEST(Placing, TakesTheLevelOfTheWallsOwnStory)
{
    for (const auto& [stories, story] : {std::pair{Stories{2, {6, 9, 12, 15, 18}}, 2}, {Stories{0, {5}}, 4}}) {
        const OS::Library library(BinFolder() / "Tiling.apx");
        // The host is set up by hand here so that it can be given its own stories. The second pair
        // lists a single level but puts the wall on story 4, so the level of a story outside the
        // list is tested too.
        Host host(stories);
        host.Start(FindExports(library));
        host.Menu(1);
        Wall wall = PlainWall();
        wall.story = static_cast<short>(story);
        host.Add("w", wall);
        host.Select({"w"});
        host.Press("Wall", {.clicks = {{2, 1}}});
        // The wall has no base height, so its lowest tile corner lies exactly at the level of its
        // story.
        EXPECT_EQ(std::ranges::min(PlacedTiles(host.project).at(0).loops.at(0), {}, &API_Coord3D::z).z,
                  stories.Level(story));
    }
}

TEST(Placing, WritesParametersAndLinksInOneUndoStep)
{
    Site site;
    // A default left mirrored by the user must not carry over to the tile, as the check on object1
    // shows.
    site.objectDefaults.record.mirrored = true;
    site.Add("w", PlainWall());
    site.Add("corner", Partition(5));
    site.Tile("w", kRight);

    EXPECT_THAT(site.undo, ElementsAre("Tiling API Function"));
    EXPECT_THAT(site.selection, IsEmpty());
    // The view is the wall's length from 0 to 5 with 3 m added around it.
    EXPECT_EQ(site.view, (API_Box{-3, -3, 8, 3}));
    EXPECT_EQ(site.rubberLine.first.y, -0.1);
    // The clicked right face is the outer one at the corner, so its line ends at 5.1, while the
    // length parameter below is 5 - 0.1 = 4.9.
    EXPECT_EQ(site.rubberLine.second.x, 5.1);
    EXPECT_EQ(site.rubberLine.drawMode, 2);
    EXPECT_FALSE(site.ObjectOf("object1").record.mirrored);
    EXPECT_NEAR(site.ParameterOf("object1", "zl_wall_length"), 4.9, 1e-12);
    EXPECT_EQ(site.ParameterOf("object1", "zl_wall_height"), 2.7);
    EXPECT_EQ(site.ParameterOf("object1", "zl_bSameDirection"), 1);
    EXPECT_THAT(site.ParameterOf<Table>("object1", "zl_angles").values, ElementsAre(0, 0));

    // A click half-way between the faces is for side B.
    site.Select({"w"});
    // The second tile on the same wall must not attach another observer, and the parameters are to
    // be written in a single RPAS call.
    const auto calls = site.CallsOf([&] { site.Press("Wall", {.clicks = {{2, 0}}}); });
    EXPECT_EQ(std::ranges::count(calls, "RPAS"), 1);
    EXPECT_EQ(std::ranges::count(calls, "Element_AttachObserver"), 0);
    EXPECT_EQ(site.ParameterOf("object2", "zl_bSameDirection"), 0);
    // The number after the colon is part of the link. The two sides of the wall carry different
    // ones, which keeps their tiles apart.
    EXPECT_THAT(site.Links("w"), ElementsAre("object1:2", "object2:3"));
    EXPECT_THAT(site.Links("object2"), ElementsAre("w:5"));
    EXPECT_THAT(site.Links("corner"), ElementsAre("w:1"));
}

TEST(Placing, ASlabGetsOneTileTurnedToItsFirstEdge)
{
    Site site;
    // Adds a top offset that the slab's description has no field for, so that the height has to
    // take it into account.
    site.Wrap<Service::GetElement>([](auto original, auto token, API_Element* element, auto mask) {
        const GSErrCode error = original(token, element, mask);
        element->slab.topOffset = 0.25;
        return error;
    });
    site.AddTiled("s", Slab{{{1, 1}, {4, 1}, {4, 3}, {-1, 3}, {1, 1.5}}, {{{2, 2}, {3, 2}, {3, 2.5}}}, 0.5, 1});
    site.AddTiled("clockwise", Slab{{{1, 1}, {4, 1}, {4, -1}, {1, -1}}});

    // The slab's own 0.5 and the top offset of 0.25 make the 0.75.
    const double z = 2.9 + 0.75;
    const PlacedTile expected{
        .side = "top",
        .loops = {{{1, 1, z}, {4, 1, z}, {4, 3, z}, {-1, 3, z}, {1, 1.5, z}}, {{2, 2, z}, {3, 2, z}, {3, 2.5, z}}},
        .area = 7.25};
    EXPECT_TRUE(SameRegions(site.Tiles("s"), {expected}));
    EXPECT_THAT(site.Links("s"), ElementsAre("object1:4"));
    const API_ObjectType& tile = site.ObjectOf("object2").record;
    EXPECT_EQ(tile.angle, -kPi / 2);
    EXPECT_EQ(tile.head.drawOrder, 1);
    EXPECT_THAT(site.libraries.Part(tile.libInd)->uniqueId, testing::StartsWith("{9E389B03"));
    // Each group is a 0 followed by x and y in the tile's turned frame, measured from the first
    // corner, and -1 ends the list. The corner (4, -1) lies (3, -2) from (1, 1), which turned by a
    // quarter becomes (2, 3). The corners run the other way round than in the clockwise slab.
    EXPECT_THAT(site.ParameterOf<Table>("object2", "zl_coords").values,
                testing::Pointwise(testing::DoubleNear(1e-12), {0, 0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, -1, 0, 0}));
}

TEST(Placing, ASlabsHolesTurnWithItAndKeepTheirArcs)
{
    Site site;
    // The hole is two points joined by two half circles, a circle of radius 1 around (4, 4). The
    // first edge is slanted, so the tile is turned, and the hole must turn back to the same place.
    site.AddTiled("s", Slab{{{4, 0}, {8, 3}, {4, 9}, {0, 3}}, {{{3, 4, kPi}, {5, 4, kPi}}}});
    const std::vector<API_Coord3D> hole = site.Tiles("s").at(0).loops.at(1);
    // 32 points stand for each half circle, and the loop below checks that they lie on the true
    // circle.
    EXPECT_EQ(hole.size(), 64);
    for (const API_Coord3D& point : hole)
        EXPECT_NEAR(std::hypot(point.x - 4, point.y - 4), 1, 1e-9);
}

TEST(Placing, AMixedSelectionUsesTheFirstElementsPartAndOneClickForEachWall)
{
    Site site;
    site.Add("a", PlainWall());
    site.Add("s", Floor());
    site.Add("b", PlainWall({0, 4}, {4, 4}));
    site.Select({"a", "s", "b"});
    // Two clicks serve the two walls in the order of the selection, and the slab between them uses
    // none. The click at y = 3 is below the wall at y = 4, so it means the right side: 4 x 2.7 =
    // 10.8.
    site.Press("Slab", {.clicks = {{2, 1}, {2, 3}}});
    EXPECT_THAT(site.Areas("a", kLeft), ElementsAre(13.5));
    EXPECT_THAT(site.Areas("s"), ElementsAre(20));
    EXPECT_THAT(site.Areas("b", kRight), ElementsAre(10.8));
    // This is the tile on the slab. It uses the wall part because a wall comes first in the
    // selection, although the slab tool was pressed.
    EXPECT_THAT(site.libraries.Part(site.ObjectOf("object2").record.libInd)->uniqueId,
                testing::StartsWith("{D361AB1E"));
}

TEST(Placing, ARefusalOrACancelCreatesNothing)
{
    const auto bent = [](double slant, double arc) {
        Wall wall = Partition(9);
        wall.slant = slant;
        wall.arc = arc;
        return wall;
    };
    const Answers both{.clicks = {{2, 1}, {8, 1}}};
    // The limits lie close together. A slant of 1.5706 is about 0.0002 from upright and is
    // refused, while 1.57079 is within 0.00001 and passes. An arc of -0.00002 is refused and one
    // of 0.00001 passes, which is why that wall gets as far as its missing second click. The first
    // bent wall fails both tests and is reported as slanted. A null message means that nothing is
    // reported.
    const struct {
        const char* name;
        Element second;
        Answers answers;
        const char* failing;
        const char* message;
        bool selectionStays = false;
    } cases[] = {
        {"a column", Column(), both, "", "!This Archicad add-on does not \nsupport the selected element type.", true},
        {"a roof", Roof(), both, "", nullptr, true},
        {"an unreadable selection", Floor(), both, "Selection_Get", "!No Archicad element selected!", true},
        {"a slanted wall", bent(1.5706, 1), both, "", "!Zelvo Tiling software does not support slanted walls."},
        {"a curved wall", bent(1.57079, -2e-5), both, "", "!Zelvo Tiling software does not support curved walls."},
        {"a cancelled second click", bent(1.5707963, 1e-5), {.clicks = {{2, 1}}}, "", nullptr},
        {"a cancelled dialog", Floor(), {.clicks = {{2, 1}}, .confirmSettings = false}, "", nullptr},
        {"no tile part", Floor(), both, "LibPart_Search",
         "!ZELVO Tiling library not found. \nPlease make sure the library is loaded!"},
        {"another part in the dialog", Floor(), both, "Element_ChangeDefaults",
         "!The selected object is \nnot a wall or slab tile."},
        {"unreadable defaults", Floor(), both, "Element_GetDefaults",
         "!The selected object is \nnot a wall or slab tile."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Site site;
        site.Add("w", PlainWall());
        site.Add("second", test.second);
        site.Select({"w", "second"});
        site.Fail(test.failing);
        site.Press("Wall", test.answers);
        // Just the two elements from the start remain. The first wall could be tiled, so this also
        // shows that trouble with the second keeps the first from getting a tile.
        EXPECT_EQ(site.project.All().size(), 2);
        EXPECT_EQ(site.TakeReports(),
                  test.message != nullptr ? std::vector<std::string>{test.message} : std::vector<std::string>{});
        // Refusals of the element type or of an unreadable selection leave the selection alone;
        // the later ones come after it was cleared.
        EXPECT_EQ(site.selection.empty(), !test.selectionStays);
    }
}

TEST(Placing, ATileThatCannotBeMadeWholeIsReportedAndNotKept)
{
    // The partition splits the face into two tiles, and each case breaks the second one. The last
    // case refuses memory from the moment object1 exists until the selection is cleared.
    const std::pair<const char*, std::function<void(Site&)>> cases[] = {
        {"creating fails", [](Site& site) { site.Fail("Element_Create", 2); }},
        {"linking fails", [](Site& site) { site.Fail("Element_Link", 4); }},
        {"its outline cannot be stored",
         [](Site& site) {
             HostControl::Hooks().refuseAllocation = [&] {
                 return site.project.Find("object1") != nullptr && !site.selection.empty();
             };
         }},
    };
    for (const auto& [name, breakSecondTile] : cases) {
        SCOPED_TRACE(name);
        Site site;
        site.Add("w", PlainWall());
        site.Add("p", Partition(2));
        breakSecondTile(site);
        site.Tile("w", kLeft);
        // The first tile and its link stay, and nothing of the second is left behind.
        EXPECT_EQ(PlacedTiles(site.project).size(), 1);
        EXPECT_THAT(site.Links("w"), ElementsAre("object1:3"));
        EXPECT_THAT(site.TakeReports(), ElementsAre("A tile could not be created."));
    }
}

TEST(Placing, AWallThatCouldNotBePickedGetsNoTile)
{
    Site site;
    site.Add("w", PlainWall());
    site.Select({"w"});
    site.Fail("Element_Get", 3);
    site.Press("Wall", {.clicks = {{2, 1}}});
    EXPECT_THAT(PlacedTiles(site.project), IsEmpty());
    EXPECT_THAT(site.TakeReports(), ElementsAre("An element could not be read completely and was not tiled."));
}

// Tiles a wall with a partition and a window, then a slab, with the nth read after the click failing. Answers the
// number of those reads.
size_t TileWithFailingRead(Site& site, size_t nth)
{
    // The pairs are copied, so the story can be changed in place. Story 1 makes the result depend
    // on the level of the story.
    for (auto [id, wall] : {std::pair{"w", PlainWall()}, {"p", Partition(2)}}) {
        wall.story = 1;
        site.Add(id, wall);
    }
    site.Add("o", Window(3, 1, 1, 1));
    site.Add("s", Floor());
    site.Select({"w", "s"});
    // The watcher refers to this counter, so it is declared before the watcher and outlives it.
    size_t reads = 0;
    // The flag is kept inside the lambda from call to call and turns on at DRLI. Reads before that
    // are neither counted nor failed.
    const ScopedValue failing(site.watcher, [&, clicked = false](std::string_view service) mutable {
        clicked = clicked || service == "DRLI";
        const bool isRead = service == "GSTO" || service.starts_with("Element_Get") || service.starts_with("3D_");
        // The counter goes up just for reads after the click, since the earlier conditions cut the
        // expression short. It is at least 1 when compared, so nth = 0 fails nothing.
        return clicked && isRead && ++reads == nth ? APIERR_GENERAL : NoError;
    });
    site.Press("Wall", {.clicks = {{1, 1}}});
    return reads;
}

TEST(Placing, AHostThatWasHalfReadIsReportedAndTheOthersAreTiled)
{
    std::optional<Site> site(std::in_place);
    // This run without a failure gives both the number of reads to go through and the correct
    // tiles. The window takes 1 m² from the longer part: 7.83 - 1 = 6.83.
    const size_t reads = TileWithFailingRead(*site, 0);
    ASSERT_THAT(site->Areas("w"), ElementsAre(5.13, 6.83));
    const std::map<std::string, std::vector<PlacedTile>> right{{"w", site->Tiles("w")}, {"s", site->Tiles("s")}};

    size_t refusals = 0;
    for (size_t nth = 1; nth <= reads; ++nth) {
        // A new Site for each round keeps one failure from affecting the next.
        TileWithFailingRead(site.emplace(), nth);
        size_t bare = 0;
        for (const auto& [host, tiles] : right) {
            // A host is either bare or has exactly the tiles of the undisturbed run; tiles made
            // from half-read data fail the comparison.
            if (site->Tiles(host).empty())
                ++bare;
            else
                ASSERT_TRUE(SameRegions(site->Tiles(host), tiles)) << "read " << nth;
        }
        ASSERT_LE(bare, 1) << "read " << nth;
        // One report for each host left bare, and none if the failed read made no difference to
        // the result.
        ASSERT_EQ(site->reports.size(), bare) << "read " << nth;
        refusals += bare;
    }
    // Without this the test would also pass if no failing read ever led to a refusal.
    EXPECT_GT(refusals, 0);
}

} // namespace
