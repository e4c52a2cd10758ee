/*
 * Draws the project as SVG text. Wall faces and tiles become Shapes in world coordinates, each
 * measured as soon as it has its points, since an unmeasured shape overlaps nothing and would sort
 * wrongly. BackToFront orders them by those extents; Draw projects them and writes them in that
 * order, so that later shapes paint over earlier ones.
 */
#include "Output.hpp"
#include "PlacedTiles.hpp"

#include <iomanip>
#include <limits>
#include <sstream>

namespace StandIn {
namespace {

constexpr double kPictureSize = 1000;
constexpr double kMargin = 20;
// The viewer stands to the south-east, above the building.
constexpr double kTurn = 0.5;
constexpr double kTilt = 0.7;
const Point kRight{std::cos(kTurn), std::sin(kTurn)};
const Point kAway = kRight.TurnedLeft();

constexpr const char* kFloorStyle = R"(fill="#e3b778" stroke="#8a5f22")";
constexpr const char* kFrontStyle = R"(fill="#3f93cf" stroke="#17486b")";
constexpr const char* kSideStyle = R"(fill="#79b8e3" stroke="#17486b")";
// A tile seen from behind is drawn faintly, or it would hide the room that it lines.
constexpr const char* kBackStyle = R"(fill="#3f93cf" fill-opacity="0.16" stroke="#17486b" stroke-opacity="0.6")";
constexpr const char* kWallStyle = R"(fill="none" stroke="#555" stroke-opacity="0.55" stroke-width="0.7")";

using Loops = std::vector<std::vector<API_Coord3D>>;

// SVG counts y downwards, so a point farther away or higher up gets a smaller y: one unit up moves
// it by cos(0.7), about 0.76.
Point OnPaper(const API_Coord3D& p)
{
    const Point plan{p.x, p.y};
    return {plan.Dot(kRight), -plan.Dot(kAway) * std::sin(kTilt) - p.z * std::cos(kTilt)};
}

struct Shape {
    Loops loops;
    const char* style;
    bool flat = false;
    // Its extent: up, and in plan from its leftmost to its rightmost point as (right, away).
    double low = std::numeric_limits<double>::max();
    // The extent starts inside out, so that the first point measured replaces it. These
    // initialisers read the fields above them, so the order of the fields matters.
    double high = -low;
    Point left{low, 0};
    Point right{high, 0};

    void Measure()
    {
        for (const API_Coord3D& p : loops.front()) {
            const Point seen{Point{p.x, p.y}.Dot(kRight), Point{p.x, p.y}.Dot(kAway)};
            left = seen.x < left.x ? seen : left;
            right = seen.x > right.x ? seen : right;
            low = std::min(low, p.z);
            high = std::max(high, p.z);
        }
    }

    // IsBehind asks this only for shapes that share a width of at least kApart, so the divisor is
    // not zero.
    double AwayAt(double x) const { return left.y + (right.y - left.y) * (x - left.x) / (right.x - left.x); }

    bool IsBehind(const Shape& other) const
    {
        constexpr double kApart = 1e-4;
        const double from = std::max(left.x, other.left.x);
        const double to = std::min(right.x, other.right.x);
        if (to - from < kApart || low > other.high - kApart)
            return false;
        // A flat shape that is not above the other goes first, as does one that ends below it. Two
        // upright shapes are compared at the middle of their shared width: at 3 for spans 0 to 4
        // and 2 to 6.
        return flat || high < other.low + kApart ||
               (!other.flat && AwayAt((from + to) / 2) > other.AwayAt((from + to) / 2));
    }
};

Shape TileShape(PlacedTile& tile)
{
    Shape shape{std::move(tile.loops), kFloorStyle, tile.side == "top"};
    if (!shape.flat) {
        const double angle = tile.entry->As<Object>()->record.angle;
        // This is -cos(angle - kTurn): -1 at an angle of 0.5, seen from behind, and 1 half a turn
        // on. Above sqrt(0.5), within 45 degrees of square on, a tile gets the front style.
        const double facing = -Point{std::cos(angle), std::sin(angle)}.TurnedLeft().Dot(kAway);
        shape.style = facing < 0 ? kBackStyle : facing > std::sqrt(0.5) ? kFrontStyle : kSideStyle;
    }
    shape.Measure();
    return shape;
}

// Each shape after those that it covers. Where shapes cover each other in a ring, one of them gives way.
std::vector<Shape> BackToFront(const std::vector<Shape>& shapes)
{
    std::vector<Shape> ordered;
    std::vector<bool> seen(shapes.size());
    for (size_t first = 0; first < shapes.size(); ++first) {
        // A shape, and how far the search for those behind it has come.
        std::vector<std::pair<size_t, size_t>> waiting;
        if (!seen[first])
            waiting.emplace_back(first, first);
        while (!waiting.empty()) {
            // A depth-first search with its own stack: a shape waits until those found behind it
            // are in the list. If 1 is behind 0, the result is 1, 0.
            auto& [shape, next] = waiting.back();
            seen[shape] = true;
            // Shapes that still wait count as seen and are skipped, which is what ends the search
            // in a ring.
            while (next < shapes.size() && (seen[next] || !shapes[next].IsBehind(shapes[shape])))
                ++next;
            if (const size_t behind = next; behind < shapes.size()) {
                // All shapes before first are seen already, so the new search can start there.
                // Growing the stack may invalidate shape and next.
                waiting.emplace_back(behind, first);
            } else {
                ordered.push_back(shapes[shape]);
                waiting.pop_back();
            }
        }
    }
    return ordered;
}

// The four upright faces of each of the wall's bodies.
void AddWallOutline(const Project& project, const Entry& wall, std::vector<Shape>& shapes)
{
    const double bottom = project.Shape(wall).bottom;
    const double top = bottom + project.Shape(wall).height;
    for (const Piece& piece : project.Plan(wall).pieces) {
        const std::array<Point, 4> ring = piece.Ring();
        for (size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i];
            const Point b = ring[(i + 1) % ring.size()];
            shapes.push_back(
                {{{{a.x, a.y, bottom}, {b.x, b.y, bottom}, {b.x, b.y, top}, {a.x, a.y, top}}}, kWallStyle});
            shapes.back().Measure();
        }
    }
}

std::string Draw(const std::vector<Shape>& shapes)
{
    Point low = shapes.empty() ? Point() : OnPaper(shapes.front().loops.front().front());
    Point high = low;
    for (const Shape& shape : shapes) {
        for (const API_Coord3D& point : shape.loops.front()) {
            const Point p = OnPaper(point);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    // An extent of 10 by 5 gives a scale of 100 and, with margins, a picture of 1040 by 540. The
    // minimum of 1.0 avoids dividing by zero when there is nothing to draw.
    const double scale = kPictureSize / std::max({high.x - low.x, high.y - low.y, 1.0});
    const Point size = (high - low) * scale + Point{2 * kMargin, 2 * kMargin};

    std::ostringstream svg;
    svg << std::fixed << std::setprecision(1);
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << size.x << R"(" height=")" << size.y
        << R"(" viewBox="0 0 )" << size.x << ' ' << size.y << R"(" fill-rule="evenodd" stroke-linejoin="round">)"
        << '\n'
        << R"(<rect width="100%" height="100%" fill="white"/>)" << '\n';
    for (const Shape& shape : shapes) {
        svg << "<path " << shape.style << " d=\"";
        for (const std::vector<API_Coord3D>& loop : shape.loops) {
            for (const API_Coord3D& point : loop) {
                const Point p = (OnPaper(point) - low) * scale + Point{kMargin, kMargin};
                // Each loop starts a subpath of its own, so the even-odd rule leaves the holes
                // unpainted.
                svg << (&point == loop.data() ? 'M' : 'L') << p.x << ' ' << p.y;
            }
            svg << 'Z';
        }
        svg << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace

std::string PictureAsSvg(const Project& project)
{
    std::vector<Shape> shapes;
    for (const Entry* entry : project.All()) {
        if (entry->As<Wall>() != nullptr)
            AddWallOutline(project, *entry, shapes);
    }
    for (PlacedTile& tile : PlacedTiles(project)) {
        // Measure needs a first loop, and Draw a first point in it.
        if (!tile.loops.empty() && !tile.loops.front().empty())
            shapes.push_back(TileShape(tile));
    }
    return Draw(BackToFront(shapes));
}

} // namespace StandIn
