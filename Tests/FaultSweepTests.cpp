// Fails every host call and every allocation of a host handle in turn, in each step of a day's work. The sanitizers
// watch for crashes, and the site for leaked handles.

#include "HostControl.hpp"
#include "Script.hpp"
#include "Site.hpp"

namespace {

// Parsed on first use, so that the script is ready when the test parameters are counted during
// static initialization.
const Script& Work()
{
    static const Script script = ParseScript(R"({"stories": [{"index": 0, "level": 0}], "steps": [
        {"do": "menu", "item": 1},
        {"do": "add", "type": "wall", "id": "w", "begin": [0, 0], "end": [5, 0], "height": 2.7, "thickness": 0.2},
        {"do": "add", "type": "slab", "id": "s", "outline": [[0, 0], [5, 0, 1], [5, 4]], "holes": [[[3, 1], [4, 1], [4, 2]]]},
        {"do": "select", "ids": ["w"]},
        {"do": "press", "tool": "Wall", "clicks": [[2, 1]]},
        {"do": "select", "ids": ["s"]},
        {"do": "press", "tool": "Slab"},
        {"do": "add", "type": "wall", "id": "p", "begin": [2, 0], "end": [2, 3], "height": 2.7, "thickness": 0.1},
        {"do": "add", "type": "opening", "id": "o", "owner": "w", "along": 3, "sill": 0, "width": 1, "height": 2},
        {"do": "change", "id": "w", "end": [6, 0], "height": 2},
        {"do": "change", "id": "s", "level": 0.3},
        {"do": "delete", "id": "p"},
        {"do": "delete", "id": "w"}]})");
    return script;
}

// The first and last strike once, at the nth chance; the middle one strikes there and at each
// later call in the same step.
enum class Fault { OneCall, AllLaterCalls, OneAllocation };

// Plays all the steps with the nth fault in one of them. False when that step does not get that far.
bool PlayWithFault(size_t faultyStep, Fault fault, size_t nth)
{
    Site site;
    site.AddTiled("unrelated", PlainWall({0, 20}, {5, 20}));
    // Taken before the faults, to be compared once all steps have run.
    const std::string unrelated = site.Describe("unrelated");
    site.SendToPalette(PaletteMessage::Close);

    size_t seen = 0;
    // Counts each chance, struck or not, so that seen also tells whether the nth was reached.
    const auto strikes = [&] { return fault == Fault::AllLaterCalls ? ++seen >= nth : ++seen == nth; };
    for (size_t i = 0; i < Work().steps.size(); ++i) {
        if (i == faultyStep && fault == Fault::OneAllocation)
            HostControl::Hooks().refuseAllocation = strikes;
        else if (i == faultyStep)
            site.watcher = [&](std::string_view) { return strikes() ? APIERR_GENERAL : NoError; };
        EXPECT_NO_THROW(Work().steps[i].action(site));
        // Faults stay confined to one step. The later steps run without them and must cope with
        // whatever state it left.
        HostControl::Hooks().refuseAllocation = nullptr;
        site.watcher = nullptr;
    }
    EXPECT_EQ(site.Describe("unrelated"), unrelated);
    // If the step makes 7 calls, number 8 never strikes, the answer is false and the sweep of this
    // kind ends.
    return seen >= nth;
}

class FaultSweep : public testing::TestWithParam<size_t> {};

TEST_P(FaultSweep, HarmsNeitherTheHostNorOtherTiles)
{
    size_t tried = 0;
    for (const Fault fault : {Fault::OneCall, Fault::AllLaterCalls, Fault::OneAllocation}) {
        for (size_t nth = 1; PlayWithFault(GetParam(), fault, nth); ++nth) {
            // Stops at the first fault that does harm, since PlayWithFault only records its
            // failures.
            ASSERT_FALSE(HasFailure()) << "fault " << static_cast<int>(fault) << ", number " << nth;
            ++tried;
        }
    }
    std::cout << tried << " faults tried\n";
}

// One test for each step, named by its index, so that a failure shows which step was struck.
INSTANTIATE_TEST_SUITE_P(Step, FaultSweep, testing::Range(size_t{0}, Work().steps.size()),
                         testing::PrintToStringParamName());

} // namespace
