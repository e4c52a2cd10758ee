// How re-fitting and tiling scale, and how far re-fitting is from the work that it cannot avoid.

#include "Host.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <polyclipping/clipper.hpp>
#include <sys/resource.h>

namespace {

using namespace StandIn;

constexpr double kHeight = 2.7;
constexpr double kThickness = 0.2;

Wall PlainWall(Point begin, Point end)
{
    return {begin, end, kHeight, kThickness, kThickness / 2};
}

// The partition runs 3 m away from the line y = 0, on which BuildComb lays its long wall, so its
// lower end meets that wall.
Wall Partition(double at)
{
    return PlainWall({at, 0}, {at, 3});
}

// The host with the add-on in it and its palette open. No menu command is run, so nothing asks for an update.
struct Office {
    Office()
    {
        host.Start(FindExports(library));
        host.libraries.AddFolder(IO::Location(folder / "zelvo_Tiling"));
        host.SendToPalette(PaletteMessage::Open);
    }

    void TileBothSides(const std::string& id)
    {
        // The shape is taken once, before the first tile is placed, so both clicks are worked out
        // from the same state of the wall. The two signs of across pick a point on either side of
        // it.
        const WallShape shape = host.project.Shape(host.Get(id));
        for (const double across : {1, -1}) {
            host.Select({id});
            host.Press("Wall", {.clicks = {shape.At(0, across)}});
        }
    }

    // A wall with a partition at every metre.
    void BuildComb(std::int64_t partitions)
    {
        // One metre longer than the number of partitions: 16 partitions stand at x = 1 to 16 on a
        // wall of 17 m, so none of them sits on an end.
        host.Add("wall", PlainWall({0, 0}, {static_cast<double>(partitions + 1), 0}));
        for (int i = 1; i <= partitions; ++i)
            host.Add(std::to_string(i), Partition(i));
        // The tiles come last, so that they are placed with every partition already standing.
        TileBothSides("wall");
    }

    // Square rooms, apart from each other.
    std::vector<std::string> BuildRooms(std::int64_t walls)
    {
        const Point corners[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        std::vector<std::string> ids;
        // Four walls make a room and 25 rooms a row. Wall 101 belongs to room 25, which opens the
        // second row at (0, 16), and runs from (4, 16) to (4, 20). Rooms of 4 m at a pitch of 6 m
        // do not touch, and starting at y = 10 keeps them clear of the comb, whose partitions end
        // at y = 3.
        for (int i = 0; i < walls; ++i) {
            const std::div_t room = std::div(i / 4, 25);
            const Point origin{6.0 * room.rem, 10 + 6.0 * room.quot};
            ids.push_back("room wall " + std::to_string(i));
            host.Add(ids.back(), PlainWall(origin + corners[i % 4], origin + corners[(i + 1) % 4]));
        }
        return ids;
    }

    // The address of a constant in this program finds the module that holds it, and so the folder
    // it was started from. The order of the members matters: library needs folder, and host is
    // destroyed before the library whose exports it was started with.
    const std::filesystem::path folder = OS::ModulePath(OS::ModuleOf(&kHeight)).parent_path();
    const OS::Library library{folder / "Tiling.apx"};
    Host host;
};

// The first argument is the number of partitions, the second the number of unrelated walls. Both
// are built before the loop, so only the moves are timed.
void MovePartition(benchmark::State& state)
{
    Office office;
    office.BuildRooms(state.range(1));
    office.BuildComb(state.range(0));
    bool moved = false;
    while (state.KeepRunning()) {
        moved = !moved;
        // Reset on every pass, so the counter reports the calls of the last move alone and does
        // not grow with the number of iterations.
        office.host.calls = 0;
        // Going back and forth between 1 and 1.3 makes every pass a real change. At 1.3 the
        // partition still ends 0.5 m short of the one at 2.
        office.host.Change("1", Partition(moved ? 1.3 : 1));
    }
    state.counters["calls"] = static_cast<double>(office.host.calls);
}

// Asks for the same kinds of component in the same order as BodyReader, but goes straight to the
// service table and builds nothing from the answers.
void ReadModelBare(Host& host, const API_Guid& guid)
{
    const API_Token token = static_cast<HostState*>(&host);
    const auto getComponent = Service::GetComponent.In(host.table);
    API_Elem_Head head{};
    head.guid = guid;
    API_ElemInfo3D info{};
    Service::Get3DInfo.In(host.table)(token, &head, &info);

    API_Component3D component{};
    const auto read = [&](ComponentType type, Int32 first, Int32 last) {
        component.type = type;
        for (component.index = first; component.index <= last; ++component.index)
            getComponent(token, &component);
    };
    for (Int32 body = info.firstBody; body <= info.lastBody; ++body) {
        read(ComponentType::Body, body, body);
        read(ComponentType::Vertex, 1, component.body.vertexCount);
        read(ComponentType::Edge, 1, component.body.edgeCount);
        read(ComponentType::Vector, 1, component.body.vectorCount);
        read(ComponentType::EdgeReference, 1, component.body.edgeReferenceCount);
        read(ComponentType::Polygon, 1, component.body.polygonCount);
    }
}

ClipperLib::Path Strip(double from, double to)
{
    // Rounded, because a product such as 0.9 * 1e6 need not be exact and a plain cast would cut it
    // down. Strip(0.9, 1.1) spans X from 900000 to 1100000 and Y from 0 to 2700000.
    const auto scaled = [](double metres) { return std::llround(metres * 1e6); };
    return {{scaled(from), 0}, {scaled(from), scaled(kHeight)}, {scaled(to), scaled(kHeight)}, {scaled(to), 0}};
}

void ClipBare(ClipperLib::ClipType operation, const ClipperLib::Paths& subjects, const ClipperLib::Paths& clips)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
    clipper.AddPaths(clips, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(operation, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Using the result keeps the compiler from dropping the work as dead.
    benchmark::DoNotOptimize(tree.Total());
}

// What MovePartition cannot do without: reading the models once for each side, and the three clipper operations.
void MovePartitionFloor(benchmark::State& state)
{
    Office office;
    office.BuildComb(state.range(0));
    std::vector<API_Guid> walls{office.host.Get("wall").Guid()};
    const auto length = static_cast<double>(state.range(0) + 1);
    const ClipperLib::Paths face{Strip(0, length)};
    ClipperLib::Paths partitionEnds;
    ClipperLib::Paths regions{Strip(0, 1 - kThickness / 2)};
    // Partition 1 covers 0.9 to 1.1 of the face, and the region after it runs from 1.1 to 1.9.
    // With the region before the first partition there is one region more than there are
    // partitions.
    for (int i = 1; i <= state.range(0); ++i) {
        walls.push_back(office.host.Get(std::to_string(i)).Guid());
        partitionEnds.push_back(Strip(i - kThickness / 2, i + kThickness / 2));
        regions.push_back(Strip(i + kThickness / 2, i + 1 - kThickness / 2));
    }
    while (state.KeepRunning()) {
        for (int side = 0; side < 2; ++side) {
            for (const API_Guid& wall : walls)
                ReadModelBare(office.host, wall);
        }
        ClipBare(ClipperLib::ctDifference, face, partitionEnds);
        ClipBare(ClipperLib::ctUnion, regions, {});
        ClipBare(ClipperLib::ctUnion, face, {});
    }
}

void BuildAndTile(benchmark::State& state)
{
    // The office is made anew on each pass, so starting the host, building the rooms and tearing
    // everything down count towards the time.
    while (state.KeepRunning()) {
        Office office;
        for (const std::string& id : office.BuildRooms(state.range(0)))
            office.TileBothSides(id);
        // Each wall should leave three elements, itself and a tile on either side: 500 walls make
        // 1500.
        if (std::ssize(office.host.project.All()) != 3 * state.range(0))
            state.SkipWithError("not every side got its tile");
    }
}

// Prints the table as usual, and then the ratios that the README quotes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The keys must match the strings in Finalize, for example "MovePartition/64/0 time".
            // The time is in the unit of its benchmark, so a ratio holds only between benchmarks
            // registered with the same unit.
            figures[run.benchmark_name() + " time"] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                figures[run.benchmark_name() + " " + name] = counter.value;
        }
    }

    void Finalize() override
    {
        std::printf("\n");
        Ratio("calls, 64 partitions to 16", "MovePartition/64/0 calls", "MovePartition/16/0 calls");
        Ratio("calls, 2000 unrelated walls to none", "MovePartition/64/2000 calls", "MovePartition/64/0 calls");
        Ratio("time, 16 partitions to the floor", "MovePartition/16/0 time", "MovePartitionFloor/16 time");
        Ratio("time, 64 partitions to the floor", "MovePartition/64/0 time", "MovePartitionFloor/64 time");
        Ratio("time, tiling 2000 walls to 500", "BuildAndTile/2000 time", "BuildAndTile/500 time");
        rusage usage{};
        // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, over all
        // benchmarks that ran.
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-40s %5ld MB\n", "peak memory", usage.ru_maxrss / 1024);
    }

private:
    void Ratio(const char* what, const std::string& above, const std::string& below) const
    {
        // A run that a filter left out has no figures, and its ratios are then skipped.
        if (figures.contains(above) && figures.contains(below))
            std::printf("%-40s %5.2f\n", what, figures.at(above) / figures.at(below));
    }

    std::map<std::string, double> figures;
};

// The arguments become part of the names that Finalize looks up, so a changed argument silently
// drops its ratio there.
BENCHMARK(MovePartition)->Args({16, 0})->Args({64, 0})->Args({64, 2000})->Unit(benchmark::kMicrosecond);
BENCHMARK(MovePartitionFloor)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildAndTile)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes first, because it takes the benchmark flags, such as the filter, that the run depends
    // on.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
