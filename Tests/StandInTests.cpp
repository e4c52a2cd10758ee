#include "Json.hpp"
#include "Site.hpp"

#include <fstream>
#include <sys/wait.h>

namespace {

// The corners of each body, and the joined walls by the number of their list.
std::string Trimmed(const Host& host, const std::string& id)
{
    const WallPlan& plan = host.project.Plan(host.Get(id));
    std::ostringstream text;
    for (const Piece& piece : plan.pieces) {
        // Only x is printed, to a micrometre. Adding 0.0 turns a rounded -0 into 0, which would
        // otherwise print as "-0" and fail the comparison.
        for (const Point corner : piece.Ring())
            text << std::round(corner.x * 1e6) / 1e6 + 0.0 << ' ';
        text << "| ";
    }
    for (size_t list = 0; list < plan.joined.size(); ++list) {
        // The list number counts from 1, so "a2" means that wall a stands in the second list.
        for (const size_t number : plan.joined[list])
            text << host.project.Numbered(number).id << list + 1;
    }
    return text.str();
}

TEST(WallBodies, AreTrimmedAtTheirJunctions)
{
    // The default wall ends at 2.7 m, so the two share only half a millimetre of height.
    Wall above = Partition(2);
    above.base = 2.6995;
    const struct {
        const char* name;
        // Named a, b, c, and newer than the wall from (0, 0) to (5, 0).
        std::vector<Wall> others;
        // The x of the right face from begin to end, then of the left face back again. In "-0.1
        // 5.1 4.9 0.1" the right face is the longer one, because both partitions leave to the left
        // and each mitre shifts a corner by half a thickness, 0.1 m. A wall cut in two gives two
        // such groups.
        const char* trimmed;
    } cases[] = {
        {"mitred at both ends", {Partition(0), Partition(5)}, "-0.1 5.1 4.9 0.1 | a1b2"},
        {"the taller runs to the far face", {Partition(5, 2)}, "0 5.1 5.1 0 | a2"},
        {"the lower stops at the near face", {Partition(5, 3)}, "0 4.9 4.9 0 | a2"},
        {"a third wall prevents the mitre", {Partition(5), PlainWall({5, 0}, {9, -3})}, "0 5.1 5.1 0 | a2b2"},
        {"in line, and through to a third", {PlainWall({5, 0}, {9, 0.2}), Partition(5, 3)}, "0 5 5 0 | a2b3"},
        {"through to a stem beside the joint", {PlainWall({5, 0}, {9, 0}), Partition(5.05)}, "0 5 5 0 | a2b3"},
        {"the pair with the strongest goes through",
         {PlainWall({5, 0}, {9, 0}), Partition(5), PlainWall({5, 0}, {5, -3}, 3)},
         "0 4.9 4.9 0 | a2b4c4"},
        {"a stem stops at the near face", {PlainWall({5.05, -2}, {5.05, 2}, 1)}, "0 4.95 4.95 0 | a4"},
        {"the shortest cut wins",
         {PlainWall({5.05, -2}, {5.05, 2}), PlainWall({4.95, -2}, {4.95, 2})},
         "0 4.85 4.85 0 | a4b4"},
        {"the weaker of a crossing is cut in two", {PlainWall({2, -2}, {2, 2}, 3)}, "0 1.9 1.9 0 | 2.1 5 5 2.1 | a5"},
        {"the older is the stronger", {PlainWall({2, -2}, {2, 2})}, "0 5 5 0 | a5"},
        {"consumed, it stays untrimmed", {Wall{{5, -9}, {5, 9}, 3, 12, 6}}, "0 5 5 0 | a4"},
        {"overlapping in line: joined, but not cut", {PlainWall({1, 0}, {3, 0})}, "0 5 5 0 | a3"},
        {"side by side", {Wall{{1, 0.1}, {3, 0.1}, 2.7, 0.2, 0.2}}, "0 5 5 0 | "},
        {"too little shared height", {above}, "0 5 5 0 | "},
    };
    for (const auto& test : cases) {
        // A fresh host for each case keeps walls from earlier cases out of the junctions.
        Host host;
        host.Add("w", PlainWall());
        // The wall alone must be untrimmed, so that later differences come from the added walls.
        ASSERT_EQ(Trimmed(host, "w"), "0 5 5 0 | ");
        // They are added after "w", which makes "w" the older wall; the cases of equal height
        // depend on this order. There is one letter for each, so a case can have at most three.
        for (size_t i = 0; i < test.others.size(); ++i)
            host.Add(std::string(1, "abc"[i]), test.others[i]);
        EXPECT_EQ(Trimmed(host, "w"), test.trimmed) << test.name;
    }
}

TEST(WallBodies, HaveHolesJambsAndSharedEdges)
{
    Host host;
    // Turned by one radian, no side of the wall runs along an axis.
    host.Add("w", Moved(PlainWall(), 1));
    host.Add("window", Opening{"w", 1, 1, 1, 1});
    const auto body = host.project.FindBody(host.project.BodyRange(host.Get("w")).firstBody);
    // Eight corners belong to the wall's box and eight to the window; the 24 edges likewise divide
    // into 12 and 12.
    EXPECT_EQ(body->vertices.size(), 16);
    EXPECT_EQ(body->edges.size(), 24);
    EXPECT_EQ(body->polygons.size(), 8);
    EXPECT_EQ(std::ranges::count(body->edgeReferences, 0), 2);
    EXPECT_EQ(std::ranges::count_if(body->edgeReferences, [](Int32 edge) { return edge < 0; }), 16);
    EXPECT_TRUE(std::ranges::any_of(body->polygons, [](const API_Polygon3D& polygon) { return polygon.vector < 0; }));
}

TEST(Scripts, NumbersAreReadExactly)
{
    rapidjson::Document json;
    // The first number needs every digit, and a fast parse may miss its last bits. The second must
    // stay 0 in spite of its large exponent, and the third is far below the smallest double, so it
    // must become 0 instead of an error.
    ParseJson("[5430000.123456789, 0e100, 0." + std::string(900, '0') + "1, -3]", json);
    EXPECT_EQ(json[0].GetDouble(), 5430000.123456789);
    EXPECT_EQ(json[1].GetDouble(), 0);
    EXPECT_EQ(json[2].GetDouble(), 0);
    EXPECT_EQ(json[3].GetInt(), -3);
}

// Each test gets its own folder, so no files carry over from one test to the next.
class CommandLine : public testing::Test {
protected:
    // Adding the wall is step 1, so the caller's steps count from 2. The steps passed in must
    // begin with a comma, or be empty.
    static std::string Script(const std::string& steps)
    {
        return R"({"stories": [{"index": 0, "level": 0}], "steps": [{"do": "add", "type": "wall", "id": "w",
            "begin": [0, 0], "end": [5, 0], "height": 2.7, "thickness": 0.3, "offset": 0.15})" +
               steps + "]}";
    }

    // Answers the exit status.
    int Run(const std::string& script, const std::string& options = "")
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the program starts. The "old" text later tells an untouched state file
        // from a rewritten one.
        std::ofstream(folder.path / "script.json") << script;
        std::ofstream(folder.path / "state.json") << "old";
        // After the cd, the script, the outputs and relative paths in the options all refer to the
        // test's folder. The program's path goes through a quoted variable, so spaces in it do no
        // harm.
        const std::string command = "cd '" + folder.path.string() +
                                    "' && \"$STANDIN\" script.json --state state.json " + options + " >out 2>errors";
        setenv("STANDIN", (BinFolder() / "standin-host").c_str(), 1);
        // std::system answers a wait status, in which an exit status of 2 appears as 512; the
        // macro takes the 2 out again.
        return WEXITSTATUS(std::system(command.c_str()));
    }

    // An absent file reads as "missing", which keeps it apart from an empty one.
    std::string File(const char* name) const { return ReadFile(folder.path / name).value_or("missing"); }

    void ExpectOneLine(const std::string& text) const
    {
        EXPECT_THAT(File("errors"), testing::HasSubstr(text));
        EXPECT_EQ(std::ranges::count(File("errors"), '\n'), 1) << File("errors");
    }

    TemporaryFolder folder;
};

TEST_F(CommandLine, ABadScriptGetsOneLineAndWritesNothing)
{
    // The first script opens a million arrays, which would exhaust the stack of a parser that
    // recurses without a limit. The "da\nnce" step carries an escaped line break, yet its message
    // must stay on one line. In the last case a valid menu step comes before the bad one, and
    // still nothing may be written.
    const std::pair<std::string, const char*> cases[] = {
        {std::string(1000000, '['), "not JSON"},
        {"[]", "the script: not a JSON object"},
        {R"({"stories": [{"index": 0, "level": 0}, {"index": 2, "level": 6}], "steps": []})", R"(field "stories")"},
        {Script(R"(, {"do": "da\nnce"})"), R"(step 2, field "do")"},
        {Script(R"(, {"do": "change", "id": "w", "colour": 1})"), R"(step 2, field "colour")"},
        {Script(R"(, {"do": "delete", "id": "w"}, {"do": "select", "ids": ["w"]})"), R"(step 3, field "ids")"},
        {Script(R"(, {"do": "delete", "id": "object1"})"), R"(step 2, field "id": unknown id)"},
        {Script(R"(, {"do": "change", "id": "w", "story": 1})"), R"(step 2, field "story")"},
        {Script(R"(, {"do": "copy", "id": "w", "as": "w"})"), R"(step 2, field "as": repeated id)"},
        {Script(R"(, {"do": "add", "type": "opening", "id": "o", "owner": "w"})"), R"(step 2, field "along": missing)"},
        {Script(R"(, {"do": "change", "id": "w", "end": [1, "2"]})"), R"(step 2, field "end": wrong type)"},
        {Script(R"(, {"do": "change", "id": "w", "end": [0, 0]})"), R"(step 2, field "end")"},
        {Script(R"(, {"do": "change", "id": "w", "thickness": 0})"), R"(step 2, field "thickness")"},
        {Script(R"(, {"do": "menu", "item": 1}, {"do": "change", "id": "w", "height": -1})"),
         R"(step 3, field "height")"},
    };
    for (const auto& [script, text] : cases) {
        // A picture is asked for as well, so that its absence afterwards means something.
        EXPECT_EQ(Run(script, "--picture picture.svg"), 2) << text;
        ExpectOneLine(text);
        EXPECT_EQ(File("state.json"), "old");
        EXPECT_EQ(File("picture.svg"), "missing");
    }
}

TEST_F(CommandLine, SaysWhatItCannotLoadOrWrite)
{
    // The three files fail in different ways: one does not exist, one is no library, and one is a
    // library but not an add-on.
    std::filesystem::copy(BinFolder() / "libHostKit.so", folder.path / "foreign.apx");
    for (const std::string file : {"absent.apx", "script.json", "foreign.apx"}) {
        // Status 1 stands for a file that cannot be loaded or written, 2 for a bad script or bad
        // options.
        EXPECT_EQ(Run(Script(""), "--add-on " + file), 1);
        ExpectOneLine("cannot load the add-on " + file);
    }
    EXPECT_EQ(Run(Script(""), "--picture absent/picture.svg"), 1);
    ExpectOneLine("cannot write absent/picture.svg");
    EXPECT_EQ(Run(Script(""), "--picture"), 2);
    ExpectOneLine("usage:");
}

TEST_F(CommandLine, PlaysAScriptAndWritesTheState)
{
    if (std::string_view(TILING_SERVER) != "localhost")
        GTEST_SKIP() << "the program's update check would leave this machine";
    // The closing brace is left off so that "fail" or "dialog" can be appended to the press. Each
    // use adds two steps, select and press.
    const std::string press = R"(, {"do": "select", "ids": ["w"]}, {"do": "press", "tool": "Wall", "clicks": [[2, 1]])";
    ASSERT_EQ(Run(Script(R"(, {"do": "menu", "item": 1}, {"do": "menu", "item": 2}, {"do": "press", "tool": "Wall"})" +
                         press + R"(, "fail": 4})" + press + R"(, "dialog": "cancel"})" + press + "}"),
                  "--picture picture.svg --trace"),
              0);
    EXPECT_THAT(File("errors"), testing::AllOf(testing::HasSubstr("warning: step 4"), testing::HasSubstr("Poly Refs")));
    // 13.50 is the whole face, 5 m by 2.7 m.
    EXPECT_THAT(File("out"), testing::ContainsRegex("w +left +13.50 +0"));
    EXPECT_THAT(File("picture.svg"), testing::HasSubstr("fill=\"#3f93cf\""));

    rapidjson::Document state;
    state.Parse(File("state.json").c_str());
    rapidjson::Document expected;
    expected.Parse(R"({
        "links": [{"from": "w", "to": "object1", "flags": 3}, {"from": "object1", "to": "w", "flags": 5}],
        "walls": [{"id": "w", "plan": [[[0, -0.15], [5, -0.15], [5, 0.15], [0, 0.15]]], "joined": []}],
        "opened": ["https://localhost/tiling_userguide"], "suspend_groups": false, "leaked_handles": 0})");
    // Only the members named above are compared; the state may hold others.
    for (const auto& [name, value] : expected.GetObject())
        EXPECT_TRUE(state[name] == value) << name.GetString();
    EXPECT_EQ(state["undo"].Size(), 4);
    // The wall, two menu steps and a press without a selection make four, and three pairs of
    // select and press make ten. Index 3 is that lone press, which must not reach any service.
    EXPECT_EQ(state["steps"].Size(), 10);
    EXPECT_EQ(state["steps"][3]["calls"].GetInt(), 0);
    // The failed and the cancelled press leave no object. This is an ASSERT because the lines
    // below index into the array.
    ASSERT_EQ(state["objects"].Size(), 1);
    // The left face lies at half the thickness of 0.3 m.
    EXPECT_EQ(state["objects"][0]["pos"][1].GetDouble(), 0.15);
    EXPECT_EQ(state["objects"][0]["parameters"]["zl_coords"].Size(), 6);
}

} // namespace
