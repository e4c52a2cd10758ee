// After any edit, every tiled side has exactly one tile on each of its regions, and a slab's tile lies on the slab.

#include "Site.hpp"

#include <random>
#include <set>

namespace {

constexpr int kEdits = 40;

// The project after one edit, and the tiles that it then had.
struct Snapshot {
    // Names the edit in the failure message; nothing is computed from it.
    std::string edit;
    std::vector<std::pair<std::string, Element>> elements;
    // By host and side.
    std::map<std::pair<std::string, std::string>, std::vector<PlacedTile>> tiles;
};

// Builds a tiled room at a random angle and edits it at random. Walls end on a grid, so that they often meet.
class Architect {
public:
    // Members are initialised in the order of their declaration, so random has to stay declared
    // before turn, which takes its first number.
    explicit Architect(unsigned seed) : random(seed), turn(std::uniform_real_distribution(-kPi, kPi)(random))
    {
        const Point corners[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
        for (size_t i = 0; i < 4; ++i)
            AddWall(Moved(PlainWall(corners[i], corners[(i + 1) % 4]), turn));
        // The floor goes in after the four walls, and its side "top" is entered by hand, since
        // AddWall enters only sides of walls.
        site.AddTiled("floor", Floor());
        tiled.emplace("floor", "top");
    }

    std::vector<Snapshot> Work()
    {
        for (int i = 0; i < kEdits; ++i)
            Edit();
        EXPECT_THAT(site.reports, IsEmpty());
        return snapshots;
    }

private:
    void Edit()
    {
        // Both lists are read anew for each edit, so an id that an earlier edit deleted is never
        // picked.
        const std::vector<std::string> walls = Ids<Wall>();
        const std::vector<std::string> openings = Ids<Opening>();
        // With fewer than three walls the edit must add one. A deletion thus starts from at least
        // three and leaves two, and the pick from walls below never meets an empty list. Adding a
        // wall and adding an opening are listed twice, so they come up twice as often as the
        // others.
        const int choice = walls.size() < 3 ? 0 : OneOf<int>({0, 0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9});
        const std::string id = OneOf(walls);
        Wall wall = std::get<Wall>(site.Get(id).element);
        if (choice == 0) {
            AddWall(Resized(Placed(wall)));
        } else if (choice <= 2) {
            site.Change(id, choice == 1 ? Placed(wall) : Resized(wall));
        } else if (choice == 3) {
            Flip(id, wall);
        } else if (choice == 4) {
            // One copy in three lies exactly on its original. Copies are not entered in tiled, so
            // a tile on one counts as stray.
            site.Copy(id, NewId(), OneOf<int>({0, 1, 2}) == 0 ? wall : Placed(wall));
        } else if (choice == 5) {
            site.Delete(id);
            // Both sides of the wall must go, or Record would go on asking for tiles of a host
            // that no longer exists.
            std::erase_if(tiled, [&](const auto& side) { return side.first == id; });
        } else if (choice == 9) {
            site.Change("floor", Slab{{{GridPoint().x, -9}, {9, 9, 0.5}, {-9, 9}},
                                      {},
                                      OneOf<double>({0, 0.2, -1}),
                                      OneOf<short>({0, 1})});
        } else if (choice == 6 || openings.empty()) {
            // Choices 7 and 8 also land here while there is no opening to edit.
            site.Add(NewId(), NewOpening(id));
            return AfterOpeningEdit(id);
        } else {
            return EditOpening(OneOf(openings), choice == 7);
        }
        Record("edit " + std::to_string(choice) + " of " + id);
    }

    void EditOpening(const std::string& id, bool remove)
    {
        // The owner is copied before the deletion, after which the opening can no longer be asked
        // for it.
        const std::string owner = std::get<Opening>(site.Get(id).element).owner;
        if (remove)
            site.Delete(id);
        else if (OneOf<int>({0, 1}) == 0)
            site.Change(id, NewOpening(owner));
        else
            site.Copy(id, NewId(), NewOpening(owner));
        AfterOpeningEdit(owner);
    }

    // An opening re-fits its own wall alone, even where it runs through a junction; the wall's next edit does the rest.
    void AfterOpeningEdit(const std::string& owner)
    {
        Record("an opening of " + owner, owner);
        // Changes nothing in the wall, but is the edit that lets its neighbours catch up. It has
        // to follow Record, which compares the owner alone, and to precede the next snapshot,
        // which may compare every side.
        site.Edit(owner, [](Wall&) {});
    }

    void AddWall(const Wall& wall)
    {
        const std::string id = NewId();
        const auto sides = OneOf<std::vector<std::string>>({{kLeft, kRight}, {kRight, kLeft}, {kLeft}, {kRight}, {}});
        site.AddTiled(id, wall, sides);
        for (const std::string& side : sides) {
            // A wall that is covered from the start may get no tile, and such a side is not
            // expected to have one later.
            if (!site.Tiles(id, side).empty())
                tiled.emplace(id, side);
        }
    }

    // Tiles stay with their face, which is now on the other hand.
    void Flip(const std::string& id, Wall wall)
    {
        wall.flipped = !wall.flipped;
        site.Change(id, wall);
        // Both entries are taken out before the left one is put back as right. Otherwise a wall
        // tiled on the left alone would seem tiled on the right too, and end up on the wrong side.
        const bool left = tiled.erase({id, kLeft}) > 0;
        if (tiled.erase({id, kRight}) > 0)
            tiled.emplace(id, kLeft);
        if (left)
            tiled.emplace(id, kRight);
    }

    Point GridPoint() { return {OneOf<double>({0, 2, 4, 6}), OneOf<double>({0, 2, 4, 6})}; }

    Wall Placed(Wall wall)
    {
        // The two comparisons agree for a wall of no length and for a diagonal one. Both are drawn
        // again, except for the diagonals that IsDiagonal lets through. From (2, 0) to (2, 4) they
        // differ, and the wall is taken at once.
        do {
            wall.begin = GridPoint();
            wall.end = GridPoint();
        } while ((wall.begin.x == wall.end.x) == (wall.begin.y == wall.end.y) && !IsDiagonal(wall));
        return Moved(wall, turn);
    }

    // Lets one diagonal in six pass. The test of x comes first, so that a wall of no length is
    // never accepted.
    bool IsDiagonal(const Wall& wall) { return wall.begin.x != wall.end.x && OneOf<int>({0, 1, 2, 3, 4, 5}) == 0; }

    Wall Resized(Wall wall)
    {
        wall.height = OneOf<double>({1.2, 2.1, 2.7, 2.7, 3});
        wall.base = OneOf<double>({0, 0, 0, 0.4});
        wall.thickness = OneOf<double>({0.1, 0.2, 0.365});
        // Depends on the thickness drawn just before: 0.2 gives an offset of 0, 0.1 or 0.2.
        wall.offset = wall.thickness * OneOf<double>({0, 0.5, 1});
        return wall;
    }

    Opening NewOpening(const std::string& owner)
    {
        // Openings may run past the ends of their wall: one that begins at -0.5 and is 7 wide ends
        // at 6.5, and so spans a wall of length 6.
        return {owner, OneOf<double>({-0.5, 0.5, 1, 1.5, 3}), OneOf<double>({0, 0.9}), OneOf<double>({0.8, 1.5, 7}),
                OneOf<double>({0.5, 1.2, 2.1})};
    }

    template <typename Value>
    Value OneOf(const std::vector<Value>& values)
    {
        // The list must not be empty, as the remainder would then be taken by zero.
        return values[random() % values.size()];
    }

    template <typename Type>
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const Entry* entry : site.project.All()) {
            if (entry->As<Type>() != nullptr)
                ids.push_back(entry->id);
        }
        return ids;
    }

    // Numbers are never used again, so an id in tiled cannot come to mean a later wall.
    std::string NewId() { return "e" + std::to_string(++lastId); }

    void Record(const std::string& edit, const std::string& onlyHost = "")
    {
        Snapshot& snapshot = snapshots.emplace_back(Snapshot{edit, {}, {}});
        for (const Entry* entry : site.project.All()) {
            // Objects are left out because the fresh site makes its own tiles.
            if (entry->As<Object>() == nullptr)
                snapshot.elements.emplace_back(entry->id, entry->element);
        }
        for (const auto& side : tiled) {
            if (onlyHost.empty() || side.first == onlyHost)
                snapshot.tiles[side] = site.Tiles(side.first, side.second);
        }
        // Looks at the whole project even when onlyHost narrows the snapshot.
        for (const PlacedTile& tile : PlacedTiles(site.project))
            EXPECT_TRUE(tile.host != nullptr && tiled.contains({tile.host->id, tile.side}))
                << "a stray tile after " << edit;
    }

    std::mt19937 random;
    const double turn;
    Site site;
    std::set<std::pair<std::string, std::string>> tiled;
    std::vector<Snapshot> snapshots;
    int lastId = 0;
};

testing::AssertionResult MatchesFreshTiling(const Snapshot& snapshot)
{
    Site site;
    for (const auto& [id, element] : snapshot.elements) {
        if (const auto* slab = std::get_if<Slab>(&element))
            site.AddTiled(id, *slab);
        else
            site.Add(id, element);
    }
    // Walls are tiled only now that all elements stand, so their regions are cut by every
    // neighbour and opening at once. The floor got its tile when it was added.
    for (const auto& [where, tiles] : snapshot.tiles) {
        const auto& [host, side] = where;
        if (side != "top")
            site.Tile(host, side);
        // A side with no region keeps the tiles that it had.
        const std::vector<PlacedTile> fresh = site.Tiles(host, side);
        // Where fresh tiling finds no region there is nothing to compare with, and the old tiles
        // need only still exist.
        if (testing::AssertionResult same = SameRegions(tiles, fresh); fresh.empty() ? tiles.empty() : !same)
            return testing::AssertionFailure() << host << " after " << snapshot.edit << ": " << same.message();
    }
    return testing::AssertionSuccess();
}

class RandomEdits : public testing::TestWithParam<unsigned> {};

TEST_P(RandomEdits, LeaveWhatFreshTilingGives)
{
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    const std::vector<Snapshot> snapshots = Architect(GetParam()).Work();
    // Stops at the first wrong step, since later snapshots carry the same damage on.
    for (size_t i = 0; i < snapshots.size(); ++i)
        ASSERT_TRUE(MatchesFreshTiling(snapshots[i])) << "step " << i + 1;
}

// The upper bound is excluded, so the seeds are 1 to 16.
INSTANTIATE_TEST_SUITE_P(Seed, RandomEdits, testing::Range(1U, 17U), testing::PrintToStringParamName());

} // namespace
