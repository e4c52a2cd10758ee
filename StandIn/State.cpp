/*
 * Turns the state after a script into text, as JSON for the whole state or as a table of the
 * placed tiles. StateAsJson hands the state to a StateWriter, which lists the project's entries
 * once and writes them section by section. Member writes a name and passes the value to Put, whose
 * overloads call one another down to plain strings, numbers and flags. TilesAsTable needs only the
 * project and keeps running totals while it writes its rows. Neither changes what it reads.
 */
#include "Output.hpp"
#include "PlacedTiles.hpp"

#include <iomanip>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace StandIn {
namespace {

// Good for one Write, as the buffer is never emptied. It refers to the state and keeps pointers to
// its entries, so the state must stay unchanged meanwhile.
class StateWriter {
public:
    explicit StateWriter(const HostState& state) : host(state), entries(state.project.All()) {}

    std::string Write(const std::vector<StepResult>& steps, size_t leakedHandles)
    {
        json.StartObject();
        Member("objects", OfType<Object>());
        Member("links", Links());
        Member("walls", OfType<Wall>());
        Member("reports", host.reports);
        Member("opened", host.opened);
        Member("undo", host.undo);
        Member("steps", steps);
        Member("suspend_groups", host.suspendGroups);
        Member("leaked_handles", leakedHandles);
        json.EndObject();
        return std::string(buffer.GetString()) + '\n';
    }

private:
    template <typename Type>
    using Typed = std::pair<const Entry*, const Type*>;
    using LinkFrom = std::pair<const Entry*, Link>;

    template <typename Type>
    std::vector<Typed<Type>> OfType() const
    {
        std::vector<Typed<Type>> found;
        for (const Entry* entry : entries) {
            if (const Type* element = entry->As<Type>())
                found.emplace_back(entry, element);
        }
        return found;
    }

    std::vector<LinkFrom> Links() const
    {
        std::vector<LinkFrom> links;
        for (const Entry* entry : entries) {
            for (const Link& link : entry->links)
                links.emplace_back(entry, link);
        }
        // Links are gathered entry by entry, so this puts them into the sequence that their
        // `order` gives, whichever entry they start from.
        std::ranges::sort(links, {}, [](const LinkFrom& link) { return link.second.order; });
        return links;
    }

    template <typename Value>
    void Member(const std::string& name, const Value& value)
    {
        Put(name);
        Put(value);
    }

    // Without this overload a string would be written as an array, since it is a range too. A
    // plain char pointer would go to the bool overload, so pass a std::string.
    void Put(const std::string& text) { json.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }
    void Put(bool flag) { json.Bool(flag); }
    void Put(std::integral auto integer) { json.Int64(static_cast<std::int64_t>(integer)); }
    // JSON has no infinity or NaN. The writer would refuse them and leave a name without a value,
    // so they become null.
    void Put(double number) { std::isfinite(number) ? json.Double(number) : json.Null(); }
    void Put(Point point) { Put(std::array{point.x, point.y}); }
    void Put(const Piece& piece) { Put(piece.Ring()); }
    void Put(const Report& report) { Put(report.text); }

    template <std::ranges::range List>
    void Put(const List& list)
    {
        json.StartArray();
        for (const auto& item : list)
            Put(item);
        json.EndArray();
    }

    // Writes the flat values as an array of rows. Only full rows are written: 7 values in 3
    // columns give two rows. Testing the columns first keeps a table without columns from looping
    // forever; it becomes an empty array.
    void Put(const Table& table)
    {
        json.StartArray();
        for (size_t i = 0; table.columns > 0 && i + table.columns <= table.values.size(); i += table.columns)
            Put(std::span(table.values).subspan(i, table.columns));
        json.EndArray();
    }

    void Put(const Typed<Object>& object)
    {
        const API_ObjectType& record = object.second->record;
        json.StartObject();
        Member("id", object.first->id);
        Member("part", host.libraries.Part(record.libInd)->uniqueId);
        Member("story", record.head.floorInd);
        Member("pos", Point{record.pos.x, record.pos.y});
        Member("angle", record.angle);
        Member("level", record.level);
        json.Key("parameters");
        json.StartObject();
        // The type that the variant holds picks the Put overload, so a new kind of parameter value
        // needs an overload that takes it.
        for (const Parameter& parameter : object.second->parameters)
            std::visit([&](const auto& value) { this->Member(parameter.name, value); }, parameter.value);
        json.EndObject();
        json.EndObject();
    }

    void Put(const LinkFrom& link)
    {
        json.StartObject();
        Member("from", link.first->id);
        Member("to", link.second.to->id);
        Member("flags", link.second.flags);
        json.EndObject();
    }

    void Put(const Typed<Wall>& wall)
    {
        const WallPlan& plan = host.project.Plan(*wall.first);
        // The plan names joined walls by number, in several lists. They are flattened in list
        // order into ids, and a wall found in two lists appears twice.
        std::vector<std::string> joined;
        for (const std::vector<size_t>& list : plan.joined) {
            for (const size_t number : list)
                joined.push_back(host.project.Numbered(number).id);
        }
        json.StartObject();
        Member("id", wall.first->id);
        Member("plan", plan.pieces);
        Member("joined", joined);
        json.EndObject();
    }

    void Put(const StepResult& step)
    {
        json.StartObject();
        Member("calls", step.calls);
        Member("seconds", step.seconds);
        json.EndObject();
    }

    const HostState& host;
    const std::vector<const Entry*> entries;
    rapidjson::StringBuffer buffer;
    // Must be declared after the buffer, which it is constructed with.
    rapidjson::Writer<rapidjson::StringBuffer> json{buffer};
};

} // namespace

std::string StateAsJson(const HostState& host, const std::vector<StepResult>& steps, size_t leakedHandles)
{
    return StateWriter(host).Write(steps, leakedHandles);
}

std::string TilesAsTable(const Project& project)
{
    std::vector<PlacedTile> tiles = PlacedTiles(project);
    // Orders by host and then by side, with 0 as the number for tiles without a host. The sort is
    // stable, so tiles equal in both keep the sequence that PlacedTiles gave them.
    std::ranges::stable_sort(tiles, {}, [](const PlacedTile& tile) {
        return std::pair(tile.host != nullptr ? tile.host->number : 0, tile.side);
    });

    std::ostringstream table;
    table << std::fixed << std::setprecision(2);
    const auto row = [&](const std::string& host, const std::string& side, const auto& area, const auto& holes) {
        // A width holds for the next item only, so it is set again for every column.
        table << std::left << std::setw(13) << host << ' ' << std::setw(6) << side << std::right << std::setw(10)
              << area << std::setw(7) << holes << '\n';
    };
    row("host", "side", "area m2", "holes");
    double area = 0;
    size_t holes = 0;
    for (const PlacedTile& tile : tiles) {
        // The first loop is the outline and the others are holes, so 3 loops make 2 holes. The
        // maximum keeps a tile without loops at 0, where the unsigned subtraction would wrap
        // around.
        const size_t tileHoles = std::max<size_t>(tile.loops.size(), 1) - 1;
        row(tile.host != nullptr ? tile.host->id : "-", tile.side, tile.area, tileHoles);
        area += tile.area;
        holes += tileHoles;
    }
    // The total adds unrounded areas, so it can differ in the last digit from the sum of the
    // printed ones.
    row(std::to_string(tiles.size()) + (tiles.size() == 1 ? " tile" : " tiles"), "", area, holes);
    return table.str();
}

} // namespace StandIn
