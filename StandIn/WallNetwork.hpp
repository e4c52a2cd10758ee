// The walls of a project in plan: which of them join, and how each is trimmed. Worked out when asked for, and
// forgotten only around an edit.
#pragma once

#include "Elements.hpp"

#include <memory>
#include <optional>

namespace StandIn {

// A wall's untrimmed prism. "Along" and "across" are measured from its begin, across to the left.
struct WallShape {
    WallShape(const Wall& wall, double storyLevel, size_t creation);

    double Along(Point p) const { return (p - ends[0]).Dot(direction); }
    double Across(Point p) const { return direction.Cross(p - ends[0]); }
    Point At(double along, double across) const
    {
        return ends[0] + direction * along + direction.TurnedLeft() * across;
    }

    std::array<Point, 2> ends;
    Point direction;
    double length;
    double left;
    double right;
    double bottom;
    double height;
    // Older walls have lower numbers.
    size_t age;
};

// Where a body ends: its corners on the wall's right and left faces.
struct Cut {
    Point right;
    Point left;
};

// The plan of one body, between two cuts.
struct Piece {
    Cut begin;
    Cut end;

    // Counter-clockwise from the right corner at the begin.
    std::array<Point, 4> Ring() const { return {begin.right, end.right, end.left, begin.left}; }
};

struct WallPlan {
    Piece footprint;
    std::vector<Piece> pieces;
    // The ages of the joined walls, for each kind of connection.
    std::array<std::vector<size_t>, kConnectionKinds> joined;
};

class WallNetwork {
public:
    WallNetwork();
    ~WallNetwork();

    // Both answer the ages of the walls whose plans may have changed.
    std::vector<size_t> Insert(const WallShape& shape);
    std::vector<size_t> Remove(size_t age);

    const WallShape& Shape(size_t age) const;
    const WallPlan& Plan(size_t age) const;

    struct Node;

private:
    struct Bounds {
        Point low;
        Point high;
        Node* node;
    };

    // By age; null where there is no wall.
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Bounds> bounds;
};

} // namespace StandIn
