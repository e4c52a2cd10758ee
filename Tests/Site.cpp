/*
 * Runs the add-on inside a host and turns what it places into values a test can compare. The
 * constructor starts the add-on and usually loads its library; then an element goes through Add,
 * Select and Press, and its tiles come back through Tiles, the filter that Areas and Describe
 * build on. Fail and CallsOf both work through the one watcher, so the later of them displaces the
 * earlier. The destructor stops the add-on and checks that nothing was left behind.
 */
#include "Site.hpp"

#include <sstream>

namespace {

// Corners are compared as a set, so the order of the loops, their starting corners and their
// direction do not matter. The corner test runs one way, from a to b.
bool SameRegion(const PlacedTile& a, const PlacedTile& b)
{
    // Outlines are cut to whole micrometres, and an area adds that up along its edges.
    constexpr double kTolerance = 2e-5;
    const auto isCornerOfB = [&](const API_Coord3D& p) {
        return std::ranges::any_of(b.loops, [&](const auto& loop) {
            return std::ranges::any_of(
                loop, [&](const API_Coord3D& q) { return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < kTolerance; });
        });
    };
    return a.side == b.side && std::abs(a.area - b.area) < kTolerance &&
           std::ranges::all_of(a.loops, [&](const auto& loop) { return std::ranges::all_of(loop, isCornerOfB); });
}

std::string AreaList(const std::vector<PlacedTile>& tiles)
{
    std::string list;
    for (const PlacedTile& tile : tiles)
        list += " " + tile.side + " " + std::to_string(tile.area);
    return list;
}

} // namespace

Wall PlainWall(Point begin, Point end, double height)
{
    // An offset of half the thickness puts a face 0.1 m to each side of the line.
    return {.begin = begin, .end = end, .height = height, .thickness = 0.2, .offset = 0.1};
}

Wall Partition(double at, double height)
{
    // It begins on y = 0, the reference line of the default PlainWall, so 0 and 5 meet that wall's
    // ends and values between them make a T.
    return PlainWall({at, 0}, {at, 3}, height);
}

Slab Floor(double level)
{
    return {.outline = {{0, 0}, {5, 0}, {5, 4}, {0, 4}}, .level = level};
}

Wall Moved(Wall wall, double angle, Point shift)
{
    // A quarter turn has cosine 0 and sine 1, so (5, 0) lands on (0, 5) before the shift is added.
    // The wall is a copy, and the caller's stays as it was.
    for (Point* point : {&wall.begin, &wall.end})
        *point = *point * std::cos(angle) + point->TurnedLeft() * std::sin(angle) + shift;
    return wall;
}

Point ClickBeside(const Wall& wall, const std::string& side)
{
    const WallShape shape(wall, 0, 0);
    // Half a metre outside the face, at mid-length. Any text but "left" means the right side.
    return shape.At(shape.length / 2, side == kLeft ? shape.left + 0.5 : shape.right - 0.5);
}

std::filesystem::path BinFolder()
{
    // Only the address of kLinked is used, so this also works while kNotLoaded is still being
    // initialised. The result does not depend on the working directory.
    return OS::ModulePath(OS::ModuleOf(&kLinked)).parent_path();
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp overwrites the six X in place, so the name must be a writable string. If it fails,
    // the constructor throws, the destructor does not run and nothing is removed.
    std::string name = std::filesystem::temp_directory_path() / "tiling-XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make " + name);
    path = name;
}

// The AddOnFile base is built before the host and the exports, so the library can be opened here,
// in the initialiser list. An empty path takes the two functions linked into the test program
// instead.
Site::Site(const SiteOptions& options)
    : Host({-1, {-3, 0, 2.9}}), exports(options.addOn.empty() ? AddOnExports{GetExportedFuncAddrs, SetImportedFuncAddrs}
                                                              : FindExports(library.emplace(options.addOn)))
{
    Start(exports);
    if (options.loadLibrary)
        Menu(1);
    // Whatever starting and loading reported or recorded is dropped, so a test sees only the
    // results of its own steps.
    reports.clear();
    undo.clear();
}

Site::~Site()
{
    // A failure still set by Fail would otherwise hit the calls made while stopping. Stop answers
    // the number of leaked handles.
    watcher = nullptr;
    EXPECT_EQ(Stop(), 0) << "leaked handles";
    EXPECT_FALSE(openParameters) << "a parameter set was left open";
}

void Site::Tile(const std::string& wall, const std::string& side)
{
    Select({wall});
    // The id must name a wall, as std::get throws for any other element.
    EXPECT_TRUE(Press("Wall", {.clicks = {ClickBeside(std::get<Wall>(Get(wall).element), side)}}));
}

void Site::AddTiled(const std::string& id, const Wall& wall, const std::vector<std::string>& sides)
{
    Add(id, wall);
    for (const std::string& side : sides)
        Tile(id, side);
}

void Site::AddTiled(const std::string& id, const Slab& slab)
{
    Add(id, slab);
    Select({id});
    EXPECT_TRUE(Press("Slab"));
}

std::vector<PlacedTile> Site::Tiles(const std::string& host, const std::string& side) const
{
    std::vector<PlacedTile> tiles = PlacedTiles(project);
    // The null test comes first because the id is read through the pointer. An empty side lets
    // both sides through.
    std::erase_if(tiles, [&](const PlacedTile& tile) {
        return tile.host == nullptr || tile.host->id != host || (!side.empty() && tile.side != side);
    });
    return tiles;
}

std::vector<double> Site::Areas(const std::string& host, const std::string& side) const
{
    std::vector<double> areas;
    // Rounding lets tests compare exactly: 13.49996 becomes 13.5.
    for (const PlacedTile& tile : Tiles(host, side))
        areas.push_back(std::round(tile.area * 1e4) / 1e4);
    std::ranges::sort(areas);
    return areas;
}

std::vector<std::string> Site::Links(const std::string& from) const
{
    std::vector<std::string> links;
    // A link to object1 with flags 3 reads "object1:3".
    for (const Link& link : Get(from).links)
        links.push_back(link.to->id + ":" + std::to_string(link.flags));
    return links;
}

std::string Site::Describe(const std::string& host) const
{
    std::ostringstream text;
    // With 17 significant digits two different doubles never print alike, so equal texts mean
    // equal numbers.
    text.precision(17);
    for (const PlacedTile& tile : Tiles(host)) {
        const auto& [record, parameters] = ObjectOf(tile.entry->id);
        text << tile.entry->id << ' ' << record.head.floorInd << ' ' << record.pos.x << ' ' << record.pos.y << ' '
             << record.angle << ' ' << record.level;
        for (const auto& [name, value] : parameters) {
            text << ' ' << name;
            const auto* rows = std::get_if<Table>(&value);
            // A single number is treated as a table of one value, so both kinds print through the
            // same loop.
            for (const double number : rows != nullptr ? rows->values : std::vector{std::get<double>(value)})
                text << ' ' << number;
        }
        text << '\n';
    }
    return text.str();
}

std::vector<std::string> Site::TakeReports()
{
    std::vector<std::string> texts;
    // The exchange empties the list, so a second call in a row returns nothing.
    for (const Report& report : std::exchange(reports, {}))
        texts.push_back((report.alert ? "!" : "") + report.text);
    return texts;
}

void Site::Fail(const std::string& service, size_t nth, GSErrCode error)
{
    // The counter lives in the mutable lambda and moves only on calls of the named service. With
    // nth = 2 the first call passes, the second gets the error and the third passes again.
    watcher = [=, seen = size_t{0}](std::string_view called) mutable {
        return called == service && (++seen == nth || nth == 0) ? error : NoError;
    };
}

std::vector<std::string> Site::CallsOf(const std::function<void()>& work)
{
    std::vector<std::string> log;
    // This watcher answers NoError throughout, so a failure set by Fail does not strike during the
    // work.
    const ScopedValue logging(watcher, [&](std::string_view called) {
        log.emplace_back(called);
        return NoError;
    });
    work();
    return log;
}

testing::AssertionResult SameRegions(const std::vector<PlacedTile>& actual, const std::vector<PlacedTile>& expected)
{
    const auto isAmong = [](const std::vector<PlacedTile>& tiles) {
        return [&](const PlacedTile& a) {
            return std::ranges::any_of(tiles, [&](const PlacedTile& b) { return SameRegion(a, b); });
        };
    };
    // Equal sizes and one direction would accept A, A against A, B; the second direction finds
    // that B is absent.
    if (actual.size() == expected.size() && std::ranges::all_of(actual, isAmong(expected)) &&
        std::ranges::all_of(expected, isAmong(actual)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "tiles:" << AreaList(actual) << "; expected:" << AreaList(expected);
}
