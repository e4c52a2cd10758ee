/*
 * Reads a JSON script into a list of steps and plays them against a Host. ParseScript reads the
 * stories first, since StepReader checks elements against them, then turns each step into an
 * Action that holds all it needs, so the JSON can go before anything is played. Fields reports a
 * bad, missing or unknown field as a ScriptError that names the place. Play then runs the actions
 * in order and notes the calls and the time of each.
 */
#include "Script.hpp"

#include "Json.hpp"

#include <chrono>
#include <iostream>
#include <rapidjson/error/en.h>
#include <set>

namespace StandIn {
namespace {

using Json = rapidjson::Value;
using Action = std::function<void(Host&)>;

// Whatever the text holds, the result is one line.
std::string Quoted(std::string text)
{
    // A plain char may be negative for bytes above 127, and those would then be replaced too.
    std::ranges::replace_if(
        text, [](unsigned char c) { return c < ' '; }, '?');
    return '"' + text + '"';
}

[[noreturn]] void Reject(const std::string& where, const std::string& field, const std::string& problem)
{
    throw ScriptError(where + ", field " + Quoted(field) + ": " + problem);
}

// Each Convert answers whether the value has the target's form.
bool Convert(const Json& json, double& number)
{
    number = json.IsNumber() ? json.GetDouble() : 0;
    return json.IsNumber() && std::isfinite(number);
}

bool Convert(const Json& json, bool& flag)
{
    flag = json.IsTrue();
    return json.IsBool();
}

bool Convert(const Json& json, std::string& text)
{
    text = json.IsString() ? TextOf(json) : "";
    return json.IsString();
}

template <std::signed_integral Integer>
bool Convert(const Json& json, Integer& integer)
{
    // For a short, 40000 is an int but out of range, and 2.0 is no int at all; both are refused.
    const bool fits = json.IsInt() && std::in_range<Integer>(json.GetInt());
    integer = fits ? static_cast<Integer>(json.GetInt()) : Integer{};
    return fits;
}

bool Convert(const Json& json, Point& point)
{
    return json.IsArray() && json.Size() == 2 && Convert(json[0], point.x) && Convert(json[1], point.y);
}

bool Convert(const Json& json, Corner& corner)
{
    // The third number is optional: [4, 0] leaves arc as it was, [4, 0, 1.5] sets it to 1.5.
    return json.IsArray() && (json.Size() == 2 || (json.Size() == 3 && Convert(json[2], corner.arc))) &&
           Convert(json[0], corner.x) && Convert(json[1], corner.y);
}

bool Convert(const Json& json, const Json*& object)
{
    // Only the address is kept, so the document must outlive the pointer.
    object = &json;
    return true;
}

template <typename Item>
bool Convert(const Json& json, std::vector<Item>& list)
{
    // Emptied first, so a list given in a change replaces the old one instead of adding to it.
    // Lists of lists, such as a slab's holes, come back to this template for each item.
    list.clear();
    return json.IsArray() &&
           std::all_of(json.Begin(), json.End(), [&](const Json& item) { return Convert(item, list.emplace_back()); });
}

// The fields of one JSON object. Every field must be asked for before Finish.
class Fields {
public:
    Fields(const Json& json, std::string place) : where(std::move(place)), object(json)
    {
        if (!object.IsObject())
            throw ScriptError(where + ": not a JSON object");
    }

    // False, with the target untouched, when an optional field is left out.
    template <typename Value>
    bool Read(const char* name, Value& target, bool required = false)
    {
        asked.insert(name);
        const auto member = object.FindMember(name);
        const bool present = member != object.MemberEnd();
        Expect(present || !required, name, "missing");
        // The conversion runs only for a field that is there. On a wrong type the target may be
        // half written, but the exception then ends the reading.
        Expect(!present || Convert(member->value, target), name, "wrong type");
        return present;
    }

    template <typename Value>
    Value Require(const char* name)
    {
        Value value{};
        Read(name, value, true);
        return value;
    }

    void Expect(bool holds, const std::string& name, const std::string& problem) const
    {
        if (!holds)
            Reject(where, name, problem);
    }

    void Finish()
    {
        // Each name is crossed off as it is met, so a second "id" fails just like a name that was
        // never asked for. This works once, after the last Read.
        for (const auto& member : object.GetObject())
            Expect(asked.erase(TextOf(member.name)) == 1, TextOf(member.name), "unknown or repeated field");
    }

    const std::string where;

private:
    const Json& object;
    std::set<std::string> asked;
};

bool IsObjectId(const std::string& id)
{
    // By this, object12 is such an id; object and object1a are not.
    return id.starts_with(kObjectIdPrefix) && id.size() > kObjectIdPrefix.size() &&
           id.find_first_not_of("0123456789", kObjectIdPrefix.size()) == std::string::npos;
}

bool EnclosesArea(const Loop& loop)
{
    // Two corners enclose an area only when an edge between them is curved.
    return loop.size() > 2 || (loop.size() == 2 && (loop[0].arc != 0 || loop[1].arc != 0));
}

// Follows the elements through the steps, so that each step can be checked against what then exists.
class StepReader {
public:
    explicit StepReader(const Stories& scriptStories) : stories(scriptStories) {}

    Step Read(Fields& step)
    {
        using Reader = Action (StepReader::*)(Fields&);
        static const std::map<std::string, Reader> readers = {
            {"add", &StepReader::Add},       {"change", &StepReader::Change}, {"copy", &StepReader::Copy},
            {"delete", &StepReader::Delete}, {"select", &StepReader::Select}, {"menu", &StepReader::Menu},
            {"press", &StepReader::Press}};
        const auto kind = step.Require<std::string>("do");
        step.Expect(readers.contains(kind), "do", "unknown step " + Quoted(kind));
        Action action = (this->*readers.at(kind))(step);

        // With 0 no call is made to fail; with 2 it is the call at which host.calls is 2.
        int fail = 0;
        step.Read("fail", fail);
        step.Expect(fail >= 0, "fail", "must not be negative");
        step.Finish();
        return {std::move(action), static_cast<size_t>(fail)};
    }

private:
    Action Add(Fields& step)
    {
        static const std::map<std::string, Element> blanks = {
            {"wall", Wall()}, {"opening", Opening()}, {"slab", Slab()}, {"roof", Roof()}, {"column", Column()}};
        const auto type = step.Require<std::string>("type");
        step.Expect(blanks.contains(type), "type", "unknown type " + Quoted(type));
        const std::string id = NewId(step, "id");
        // Define runs now, while the script is read; the action only carries its result. For a new
        // element the basic fields are required; a roof or a column reads none.
        return [id, element = Define(step, id, blanks.at(type), true)](Host& host) { host.Add(id, element); };
    }

    Action Change(Fields& step)
    {
        const std::string id = KnownId(step, "id");
        // Starts from the element as the earlier steps left it, so fields left out keep their
        // values. Objects are never in elements and cannot be changed this way.
        return [id, element = Define(step, id, elements.at(id), false)](Host& host) { host.Change(id, element); };
    }

    Action Copy(Fields& step)
    {
        const std::string source = KnownId(step, "id");
        const std::string id = NewId(step, "as");
        // The copy starts with the source's values, and fields in the step replace them.
        return [source, id, element = Define(step, id, elements.at(source), false)](Host& host) {
            host.Copy(source, id, element);
        };
    }

    Action Delete(Fields& step)
    {
        const auto id = step.Require<std::string>("id");
        const Action check = CheckIds(step, "id", {id});
        // Comes after CheckIds, which still has to find the id. Openings go with their owner: once
        // a step deletes wall w, a later step that changes an opening of w is refused.
        std::erase_if(elements, [&](const auto& entry) {
            const auto* opening = std::get_if<Opening>(&entry.second);
            return entry.first == id || (opening != nullptr && opening->owner == id);
        });
        return [check, id](Host& host) {
            check(host);
            host.Delete(id);
        };
    }

    Action Select(Fields& step)
    {
        const auto ids = step.Require<std::vector<std::string>>("ids");
        return [check = CheckIds(step, "ids", ids), ids](Host& host) {
            check(host);
            host.Select(ids);
        };
    }

    Action Menu(Fields& step)
    {
        return [item = step.Require<Int32>("item")](Host& host) { host.Menu(item); };
    }

    Action Press(Fields& step)
    {
        const auto tool = step.Require<std::string>("tool");
        Answers answers;
        if (std::vector<Point> clicks; step.Read("clicks", clicks))
            answers.clicks.assign(clicks.begin(), clicks.end());
        if (std::string dialog; step.Read("dialog", dialog)) {
            step.Expect(dialog == "cancel", "dialog", "must be \"cancel\"");
            answers.confirmSettings = false;
        }
        if (std::string folder; step.Read("folder", folder))
            answers.folder = folder;
        return [tool, answers, where = step.where](Host& host) {
            // Not an error: the rest of the script still plays.
            if (!host.Press(tool, answers))
                std::cerr << "warning: " << where << ": the tool " << Quoted(tool) << " is disabled or not shown\n";
        };
    }

    std::string NewId(Fields& step, const char* field) const
    {
        auto id = step.Require<std::string>(field);
        step.Expect(!elements.contains(id), field, "repeated id " + Quoted(id));
        // Project::AddObject gives out ids such as object3, and a new object would replace a
        // script element of that name in byId.
        step.Expect(!IsObjectId(id), field, "the id " + Quoted(id) + " is kept for objects");
        return id;
    }

    std::string KnownId(Fields& step, const char* field) const
    {
        auto id = step.Require<std::string>(field);
        step.Expect(elements.contains(id), field, "unknown id " + Quoted(id));
        return id;
    }

    // Checks the ids now, as far as that goes; the action checks those of objects when its step is played.
    Action CheckIds(const Fields& step, const char* field, const std::vector<std::string>& ids) const
    {
        for (const std::string& id : ids)
            step.Expect(elements.contains(id) || IsObjectId(id), field, "unknown id " + Quoted(id));
        // The field name is kept as a pointer, so callers must pass a string literal. At play time
        // the ids of elements are looked up again too.
        return [ids, field, where = step.where](const Host& host) {
            for (const std::string& id : ids) {
                if (host.project.Find(id) == nullptr)
                    Reject(where, field, "unknown id " + Quoted(id));
            }
        };
    }

    // Fills in what the step gives, checks it and only then records it in elements, so that later
    // steps build on the result. The element is taken by value, because Change and Copy pass one
    // that lives in that map.
    Element Define(Fields& step, const std::string& id, Element element, bool isNew)
    {
        if (auto* wall = std::get_if<Wall>(&element))
            ReadWall(step, *wall, isNew);
        else if (auto* opening = std::get_if<Opening>(&element))
            ReadOpening(step, *opening, isNew);
        else if (auto* slab = std::get_if<Slab>(&element))
            ReadSlab(step, *slab, isNew);
        return elements[id] = std::move(element);
    }

    void ReadStory(Fields& step, short& story) const
    {
        step.Read("story", story);
        // Also checked when the field is left out, since the default story need not be among the
        // script's.
        step.Expect(stories.Has(story), "story", "unknown story " + std::to_string(story));
    }

    static void ReadSize(Fields& step, const char* field, double& size, bool required)
    {
        // Checked only when given, since an opening in a slab may come without a size.
        if (step.Read(field, size, required))
            step.Expect(size > 0, field, "must be more than 0");
    }

    void ReadWall(Fields& step, Wall& wall, bool isNew) const
    {
        ReadStory(step, wall.story);
        step.Read("begin", wall.begin, isNew);
        step.Read("end", wall.end, isNew);
        // Done after both ends are read, since a change may move only one. The test turns down
        // zero, and also a length that overflows to infinity.
        step.Expect(std::isnormal((wall.end - wall.begin).Length()), "end", "the wall has no length");
        ReadSize(step, "height", wall.height, isNew);
        ReadSize(step, "thickness", wall.thickness, isNew);
        step.Read("base", wall.base);
        step.Read("offset", wall.offset);
        step.Read("flipped", wall.flipped);
        step.Read("slant", wall.slant);
        step.Read("arc", wall.arc);
    }

    void ReadOpening(Fields& step, Opening& opening, bool isNew) const
    {
        step.Read("owner", opening.owner, isNew);
        step.Expect(elements.contains(opening.owner), "owner", "unknown id " + Quoted(opening.owner));
        const ElementType owner = TypeOf(elements.at(opening.owner));
        step.Expect(owner == ElementType::Wall || owner == ElementType::Slab, "owner", "not a wall or a slab");
        // An opening in a wall needs its shape, but only once: ReadSize refuses 0, so a width of 0
        // means that none was given yet. This also covers an opening that moves from a slab to a
        // wall.
        const bool needsShape = owner == ElementType::Wall && opening.width == 0;
        step.Read("along", opening.along, needsShape);
        step.Read("sill", opening.sill, needsShape);
        ReadSize(step, "width", opening.width, needsShape);
        ReadSize(step, "height", opening.height, needsShape);
    }

    void ReadSlab(Fields& step, Slab& slab, bool isNew) const
    {
        ReadStory(step, slab.story);
        step.Read("level", slab.level);
        step.Read("outline", slab.outline, isNew);
        step.Expect(EnclosesArea(slab.outline), "outline", "too few points");
        step.Read("holes", slab.holes);
        step.Expect(std::ranges::all_of(slab.holes, EnclosesArea), "holes", "too few points");
    }

    const Stories& stories;
    // The elements as they stand after the steps read so far. Objects are not among them, as they
    // come up only during play.
    std::map<std::string, Element> elements;
};

Stories ReadStories(Fields& script)
{
    std::map<int, double> levels;
    for (const Json* json : script.Require<std::vector<const Json*>>("stories")) {
        Fields story(*json, "story " + std::to_string(levels.size() + 1));
        const auto index = story.Require<short>("index");
        story.Expect(levels.emplace(index, story.Require<double>("level")).second, "index", "repeated story");
        story.Finish();
    }
    // Indices -1, 0, 1 give 1 + 1 + 1 = 3, the number of stories; 0 and 2 give 3 for two stories
    // and are refused. The map sorts them, so their order in the script is free.
    script.Expect(!levels.empty() && levels.rbegin()->first - levels.begin()->first + 1 == std::ssize(levels),
                  "stories", "needs one or more stories with consecutive indices");
    Stories stories{static_cast<short>(levels.begin()->first), {}};
    for (const auto& [index, level] : levels)
        stories.levels.push_back(level);
    return stories;
}

} // namespace

Script ParseScript(std::string_view text)
{
    rapidjson::Document json;
    if (const rapidjson::ParseResult result = ParseJson(text, json); result.IsError()) {
        throw ScriptError("not JSON, at byte " + std::to_string(result.Offset()) + ": " +
                          rapidjson::GetParseError_En(result.Code()));
    }
    Fields root(json, "the script");
    Script script{ReadStories(root), {}};
    // The reader keeps a reference to script.stories, and the step pointers lead into json, so
    // both must stay in place until the loop ends.
    StepReader reader(script.stories);
    for (const Json* step : root.Require<std::vector<const Json*>>("steps")) {
        Fields fields(*step, "step " + std::to_string(script.steps.size() + 1));
        script.steps.push_back(reader.Read(fields));
    }
    root.Finish();
    return script;
}

std::vector<StepResult> Play(const Script& script, Host& host)
{
    std::vector<StepResult> results;
    for (const Step& step : script.steps) {
        const auto failChosenCall = [&](std::string_view) {
            return host.calls == step.fail ? APIERR_GENERAL : NoError;
        };
        // Without a fail number the host keeps its own watcher. The lambda refers to this round's
        // step, so it must not stay in the host after the round.
        const ScopedValue watching(host.watcher, step.fail != 0 ? failChosenCall : host.watcher);
        // Counted from 0 in each step, so fail means a call within this step and the result holds
        // the step's own total.
        host.calls = 0;
        const auto start = std::chrono::steady_clock::now();
        // An exception from the action ends the play, and the results so far are lost.
        step.action(host);
        results.push_back(
            {host.calls, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
    }
    return results;
}

} // namespace StandIn
