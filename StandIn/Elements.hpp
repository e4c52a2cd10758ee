// What a project is made of. Metres and radians.
#pragma once

#include "API/Elements.hpp"

#include <numbers>
#include <string>
#include <variant>

namespace StandIn {

struct Point {
    double x = 0;
    double y = 0;

    Point operator+(Point p) const { return {x + p.x, y + p.y}; }
    Point operator-(Point p) const { return {x - p.x, y - p.y}; }
    Point operator*(double factor) const { return {x * factor, y * factor}; }
    double Dot(Point p) const { return x * p.x + y * p.y; }
    double Cross(Point p) const { return x * p.y - y * p.x; }
    double Length() const { return std::hypot(x, y); }
    Point Unit() const { return {x / Length(), y / Length()}; }
    Point TurnedLeft() const { return {-y, x}; }
};

struct Wall {
    Point begin;
    Point end;
    double height = 0;
    double thickness = 0;
    // The left face lies this far to the left of the reference line; flipped mirrors that.
    double offset = 0;
    bool flipped = false;
    double base = 0;
    short story = 0;
    // These two only reach the wall's record.
    double slant = std::numbers::pi / 2;
    double arc = 0;
};

// A box through its wall. In a slab it has no shape.
struct Opening {
    std::string owner;
    double along = 0;
    double sill = 0;
    double width = 0;
    double height = 0;
};

struct Corner {
    double x;
    double y;
    // Of the edge that starts here.
    double arc = 0;
};

using Loop = std::vector<Corner>;

struct Slab {
    Loop outline;
    std::vector<Loop> holes{};
    double level = 0;
    short story = 0;
};

struct Roof {};
struct Column {};

struct Table {
    size_t columns = 0;
    std::vector<double> values;

    bool operator==(const Table&) const = default;
};

struct Parameter {
    std::string name;
    std::variant<double, std::string, Table> value;

    bool operator==(const Parameter&) const = default;
};

using Parameters = std::vector<Parameter>;

struct Object {
    API_ObjectType record{};
    Parameters parameters;
};

using Element = std::variant<Wall, Opening, Slab, Roof, Column, Object>;

inline ElementType TypeOf(const Element& element)
{
    using enum ElementType;
    return std::array{Wall, Owned, Slab, Roof, Column, Object}[element.index()];
}

struct Stories {
    short first = 0;
    std::vector<double> levels{0};

    bool Has(int index) const { return index >= first && index - first < std::ssize(levels); }
    double Level(int index) const { return Has(index) ? levels[static_cast<size_t>(index - first)] : 0; }
};

} // namespace StandIn
