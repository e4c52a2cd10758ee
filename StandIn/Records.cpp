/*
 * Translates between the project's elements and the host's records. RecordOf and ReadParameters
 * copy values; the Handout methods build their arrays in vectors first and turn them into handles
 * through Copy, which notes each in made. The destructor frees these only when an exception is on
 * its way out; otherwise they belong to the caller.
 */
#include "Records.hpp"

namespace StandIn {

API_Element RecordOf(const Project& project, const Entry& entry)
{
    API_Element record;
    if (const auto* wall = entry.As<Wall>()) {
        record.wall = {.head = {},
                       .begC = {wall->begin.x, wall->begin.y},
                       .endC = {wall->end.x, wall->end.y},
                       .angle = wall->arc,
                       .slantAlpha = wall->slant,
                       .slantBeta = wall->slant,
                       .baseOffset = wall->base,
                       .height = wall->height,
                       .thickness = wall->thickness,
                       .referenceOffset = wall->offset,
                       .flipped = wall->flipped};
        record.header.floorInd = wall->story;
    } else if (const auto* slab = entry.As<Slab>()) {
        record.slab = {.head = {}, .level = slab->level, .topOffset = 0};
        record.header.floorInd = slab->story;
    } else if (const auto* opening = entry.As<Opening>()) {
        // The owner is looked up by its id and must still be in the project.
        record.owned = {.head = {}, .owner = project.Find(opening->owner)->Guid()};
    } else if (const auto* object = entry.As<Object>()) {
        record.object = object->record;
    }
    // Set after the branches, so that type and guid come from the entry and not from a head
    // assigned above, such as the one in an object's stored record.
    record.header.type = TypeOf(entry.element);
    record.header.guid = entry.Guid();
    return record;
}

Parameters ReadParameters(API_AddParType** list)
{
    Parameters parameters;
    parameters.reserve(GS::HandleItems(list).size());
    for (const API_AddParType& record : GS::HandleItems(list)) {
        // Each starts as a number; a text or an array then replaces that, and any other type stays
        // a number.
        Parameter& parameter =
            parameters.emplace_back(Parameter{std::string(FieldText(record.name)), record.value.real});
        if (record.type == ParameterType::Text) {
            parameter.value = GS::UniString(FieldText(record.value.text)).ToUtf8();
        } else if (record.type == ParameterType::RealArray) {
            const std::span<const double> stored = GS::HandleItems(record.value.array);
            const auto columns = static_cast<size_t>(record.dim2);
            // Takes no more than is stored: dim1 4 and dim2 3 ask for 12 values, of which a handle
            // with 9 gives 9 and one with 15 gives the first 12.
            const auto used = stored.first(std::min(stored.size(), static_cast<size_t>(record.dim1) * columns));
            parameter.value = Table{columns, {used.begin(), used.end()}};
        }
    }
    return parameters;
}

void ReleaseParameters(API_AddParType*** list)
{
    // The arrays go first, since the list holds their handles.
    for (API_AddParType& record : GS::HandleItems(*list))
        BMKillHandle(&record.value.array);
    BMKillHandle(list);
}

Handout::~Handout()
{
    // An equal count means a normal return, with the handles passed on. Comparing with the count
    // at construction, rather than with 0, keeps this right for a Handout made while another
    // exception unwinds.
    if (std::uncaught_exceptions() == exceptionsBefore)
        return;
    for (GSHandle& handle : made)
        BMKillHandle(&handle);
}

API_AddParType** Handout::ParameterList(const Parameters& parameters)
{
    std::vector<API_AddParType> records(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        API_AddParType& record = records[i];
        SetFieldText(record.name, name);
        if (const auto* text = std::get_if<std::string>(&value)) {
            record.type = ParameterType::Text;
            SetFieldText(record.value.text, GS::UniString(*text).Units());
        } else if (const auto* table = std::get_if<Table>(&value)) {
            record.type = ParameterType::RealArray;
            // 12 values in 3 columns give dim1 4. The minimum of 1 avoids dividing by zero for a
            // table without columns.
            record.dim1 = static_cast<Int32>(table->values.size() / std::max<size_t>(table->columns, 1));
            record.dim2 = static_cast<Int32>(table->columns);
            record.value.array = Copy(table->values);
        } else {
            record.value.real = std::get<double>(value);
        }
    }
    return Copy(records);
}

API_ElementMemo Handout::Polygon(const Loop& outline, const std::vector<Loop>& holes)
{
    // Index 0 holds a filler in both lists, so real points count from 1. A square with a
    // triangular hole has its corners at 1 to 4 and 6 to 8, closing points at 5 and 9, and ends 0,
    // 5, 9.
    std::vector<API_Coord> coords(1);
    std::vector<Int32> ends{0};
    std::vector<API_Arc> arcs;
    const auto append = [&](const Loop& loop) {
        for (const Corner& corner : loop) {
            const auto index = static_cast<Int32>(coords.size());
            // At the last corner, index + 1 is the closing point.
            if (corner.arc != 0)
                arcs.push_back({index, index + 1, corner.arc});
            coords.push_back({corner.x, corner.y});
        }
        // Taken before the closing point is added, so it is that point's index. The loop must not
        // be empty.
        ends.push_back(static_cast<Int32>(coords.size()));
        coords.push_back({loop.front().x, loop.front().y});
    };
    append(outline);
    std::ranges::for_each(holes, append);
    return {Copy(coords), Copy(ends), arcs.empty() ? nullptr : Copy(arcs), nullptr};
}

API_WallRelation Handout::Relation(const WallPlan& plan)
{
    Loop ring;
    for (const Point corner : plan.footprint.Ring())
        ring.push_back({corner.x, corner.y});
    const API_ElementMemo footprint = Polygon(ring, {});

    API_WallRelation relation{footprint.coords, footprint.pends, footprint.parcs, {}};
    for (size_t kind = 0; kind < kConnectionKinds; ++kind) {
        std::vector<API_ConnectedWall> walls;
        for (const size_t number : plan.joined[kind])
            walls.push_back({GuidOfNumber(number)});
        // A kind without walls gets no handle and keeps its default.
        if (!walls.empty())
            relation.connections[kind] = {Copy(walls), static_cast<Int32>(walls.size())};
    }
    return relation;
}

} // namespace StandIn
