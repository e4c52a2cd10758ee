/*
 * Rebuilds each object's polygon in world coordinates from its record and its parameter table.
 * ReadOutline turns the table into loops in the tile's own plane, Area measures them there, and
 * Place moves them to the object's position, lying flat on a slab and upright otherwise.
 */
#include "PlacedTiles.hpp"

#include <utility>

namespace StandIn {
namespace {

std::vector<std::vector<Point>> ReadOutline(const Object& object)
{
    const auto coords = std::ranges::find(object.parameters, "zl_coords", &Parameter::name);
    const Table* table = coords != object.parameters.end() ? std::get_if<Table>(&coords->value) : nullptr;
    std::vector<std::vector<Point>> loops;
    std::vector<Point> loop;
    // The values are read in threes. A negative first value closes the loop and its point is
    // dropped, as are repeats of the loop's first point: (1,0,0), (1,4,0), (1,4,3), (-1,0,0) gives
    // three points. A loop without a closing row is not returned.
    for (size_t i = 0; table != nullptr && i + 2 < table->values.size(); i += 3) {
        const Point point{table->values[i + 1], table->values[i + 2]};
        if (table->values[i] < 0)
            loops.push_back(std::exchange(loop, {}));
        else if (loop.empty() || point.x != loop.front().x || point.y != loop.front().y)
            loop.push_back(point);
    }
    return loops;
}

// The shoelace formula; the absolute value makes the loop's direction irrelevant. Points (0,0),
// (4,0), (4,3) give 12 / 2 = 6.
double Area(const std::vector<Point>& loop)
{
    double twice = 0;
    for (size_t i = 0; i < loop.size(); ++i)
        twice += loop[i].Cross(loop[(i + 1) % loop.size()]);
    return std::abs(twice) / 2;
}

PlacedTile Place(const Project& project, const Entry& entry, const Object& object)
{
    PlacedTile tile;
    tile.entry = &entry;
    tile.host = entry.linkedFrom.empty() ? nullptr : entry.linkedFrom.front();

    const API_ObjectType& record = object.record;
    const Point origin{record.pos.x, record.pos.y};
    const Point axis{std::cos(record.angle), std::sin(record.angle)};
    const double level = project.stories.Level(record.head.floorInd) + record.level;
    const bool flat = tile.host != nullptr && tile.host->As<Slab>() != nullptr;
    if (flat)
        tile.side = "top";
    else if (tile.host != nullptr && tile.host->As<Wall>() != nullptr)
        tile.side = project.Shape(*tile.host).direction.Dot(axis) > 0 ? "left" : "right";

    for (const std::vector<Point>& loop : ReadOutline(object)) {
        // Tested before emplace_back below, so the first loop, the outline, adds its area and the
        // holes subtract theirs.
        tile.area += tile.loops.empty() ? Area(loop) : -Area(loop);
        std::vector<API_Coord3D>& placed = tile.loops.emplace_back();
        for (const Point point : loop) {
            // With angle 0, origin (10,0) and level 3, the point (2,1.5) lands at (12,1.5,3) when
            // flat and at (12,0,4.5) when upright.
            const Point plan = origin + axis * point.x + axis.TurnedLeft() * (flat ? point.y : 0);
            placed.push_back({plan.x, plan.y, flat ? level : level + point.y});
        }
    }
    return tile;
}

} // namespace

std::vector<PlacedTile> PlacedTiles(const Project& project)
{
    std::vector<PlacedTile> tiles;
    for (const Entry* entry : project.All()) {
        if (const auto* object = entry->As<Object>())
            tiles.push_back(Place(project, *entry, *object));
    }
    return tiles;
}

} // namespace StandIn
