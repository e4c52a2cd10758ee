/*
 * Builds the solid body of one piece of a wall, with its openings cut out, as numbered vertices,
 * edges, normals and polygons. BodyBuilder first turns the openings into boxes measured along the
 * wall and up. Each upright face, whether a side of the piece or a jamb inside an opening, has the
 * boxes subtracted from its rectangle, and what remains goes to AddPolygon. That method shares
 * corners, edges and normals between faces through numbers that start at 1, where a minus sign
 * means the opposite direction.
 */
#include "WallBody.hpp"

#include <map>
#include <polyclipping/clipper.hpp>

namespace StandIn {
namespace {

// Positions closer than this are the same position.
constexpr double kSame = 1e-7;

using Loop3D = std::vector<API_Coord3D>;

struct Range {
    double low;
    double high;

    // Ranges that don't meet give a reversed one: {0, 1} within {2, 3} is {2, 1}. IsEmpty
    // recognises that, so test the result before using it.
    Range Within(Range other) const { return {std::max(low, other.low), std::min(high, other.high)}; }
    bool IsEmpty() const { return !(high - low > kSame); }
};

// A rectangle on a face, or an opening's box: along the wall, and up.
struct Patch {
    Range along;
    Range up;
};

// Numbers the distinct positions on one axis. The clipper works on those numbers, so no coordinate is ever rounded.
class Axis {
public:
    // Keeps both ends of the whole and, between them, the hole edges more than kSame away from the
    // stop before and from the far end. A whole of 0 to 5 with holes 1 to 2 and 2 to 3 gives the
    // stops 0, 1, 2, 3, 5.
    Axis(Range whole, const std::vector<Patch>& holes, Range Patch::*range)
    {
        std::vector<double> all;
        for (const Patch& hole : holes)
            all.insert(all.end(), {(hole.*range).low, (hole.*range).high});
        std::ranges::sort(all);
        stops = {whole.low};
        for (const double stop : all) {
            if (stop - stops.back() > kSame && whole.high - stop > kSame)
                stops.push_back(stop);
        }
        stops.push_back(whole.high);
    }

    ClipperLib::cInt Number(double position) const
    {
        // Finds the first stop not below the position, give or take kSame. The last stop is left
        // out of the search, so anything beyond the others gets its number. With stops 0, 1, 2, 3,
        // 5, position 2 gives 2, and both 5 and 7 give 4.
        return std::lower_bound(stops.begin(), stops.end() - 1, position - kSame) - stops.begin();
    }
    double Position(ClipperLib::cInt number) const { return stops[static_cast<size_t>(number)]; }

private:
    std::vector<double> stops;
};

// What the holes leave of the rectangle: for each region its outer loop, counter-clockwise, then its holes.
std::vector<std::vector<std::vector<Point>>> Subtract(const Patch& whole, const std::vector<Patch>& holes)
{
    const auto& [x, y] = whole;
    if (holes.empty())
        return {{{{x.low, y.low}, {x.high, y.low}, {x.high, y.high}, {x.low, y.high}}}};

    const Axis along(x, holes, &Patch::along);
    const Axis up(y, holes, &Patch::up);
    ClipperLib::Clipper clipper;
    const auto add = [&](const Patch& patch, ClipperLib::PolyType role) {
        const ClipperLib::IntPoint low(along.Number(patch.along.low), up.Number(patch.up.low));
        const ClipperLib::IntPoint high(along.Number(patch.along.high), up.Number(patch.up.high));
        clipper.AddPath({low, {high.X, low.Y}, high, {low.X, high.Y}}, role, true);
    };
    add(whole, ClipperLib::ptSubject);
    for (const Patch& hole : holes)
        add(hole, ClipperLib::ptClip);
    ClipperLib::PolyTree tree;
    // The non-zero rule makes overlapping holes count as one. A window leaves one region with two
    // loops, a door that reaches the lower edge leaves a single loop, and a gap over the full
    // height leaves two regions.
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    const auto toLoop = [&](const ClipperLib::PolyNode* node) {
        std::vector<Point> loop;
        for (const ClipperLib::IntPoint& point : node->Contour)
            loop.push_back({along.Position(point.X), up.Position(point.Y)});
        return loop;
    };
    std::vector<std::vector<std::vector<Point>>> regions;
    // The walk visits every loop in the tree. Holes are skipped because the outer loop that
    // contains them has already taken them as its children.
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
        if (node->IsHole())
            continue;
        regions.push_back({toLoop(node)});
        std::ranges::transform(node->Childs, std::back_inserter(regions.back()), toLoop);
    }
    return regions;
}

// Builds one body: Build moves the result out, so a builder can't be used twice. It keeps a
// reference to the shape, which has to outlive it.
class BodyBuilder {
public:
    BodyBuilder(const WallShape& shape, const std::vector<Opening>& openings)
        : wall(shape), heights{shape.bottom, shape.bottom + shape.height}
    {
        for (const Opening& opening : openings) {
            // Sills are measured from the wall's bottom. The box is cut to the wall's height, and
            // an opening entirely above or below is dropped. In a wall from 0 to 3, a sill of 1
            // and a height of 2.5 give 1 to 3.
            const double sill = wall.bottom + opening.sill;
            const Patch box{{opening.along, opening.along + opening.width},
                            Range{sill, sill + opening.height}.Within(heights)};
            if (!box.up.IsEmpty())
                boxes.push_back(box);
        }
    }

    // The ring must run counter-clockwise seen from above, because upright faces look to the right
    // of their direction and have to look outward.
    Body Build(const std::array<Point, 4>& ring)
    {
        for (size_t i = 0; i < ring.size(); ++i)
            AddUprightFace(ring[i], ring[(i + 1) % ring.size()], heights);
        for (const Patch& box : boxes) {
            AddJamb(ring, box.along.low, true, box.up);
            AddJamb(ring, box.along.high, false, box.up);
        }
        Loop3D top;
        Loop3D bottom;
        for (const Point corner : ring) {
            top.push_back({corner.x, corner.y, heights.high});
            // Inserting at the front reverses the loop, as the bottom is seen from below.
            bottom.insert(bottom.begin(), {corner.x, corner.y, heights.low});
        }
        AddPolygon({top}, {0, 0, 1});
        AddPolygon({bottom}, {0, 0, -1});
        return std::move(body);
    }

private:
    // The two points must differ in their position along the wall, or this divides by zero. From 2
    // to 6, position 3 is a share of 0.25.
    Point PointAlong(Point from, Point to, double along) const
    {
        return Between(from, to, (along - wall.Along(from)) / (wall.Along(to) - wall.Along(from)));
    }

    // A share of 1 returns the end itself, because the arithmetic could miss it by a rounding
    // error.
    static Point Between(Point from, Point to, double share) { return share == 1 ? to : from + (to - from) * share; }

    // The face looks to the right of the way from `from` to `to`.
    void AddUprightFace(Point from, Point to, Range up)
    {
        const Point outward = (from - to).Unit().TurnedLeft();
        const double start = wall.Along(from);
        const double span = wall.Along(to) - start;
        const double width = (to - from).Length();
        const Patch whole{{0, width}, up};

        std::vector<Patch> holes;
        for (const Patch& box : boxes) {
            Range across = whole.along;
            if (std::abs(span) > kSame) {
                // Converts the box from positions along the wall to distances along the face. The
                // face may run backwards, hence the sorting: from 5 to 0 with a width of 5, a box
                // from 1 to 2 has shares 0.8 and 0.6 and covers 3 to 4.
                const auto [low, high] = std::minmax({(box.along.low - start) / span, (box.along.high - start) / span});
                // A face straight across the wall lies at one position, so a box takes its full
                // width or nothing. The test point lies just behind the face, in the material.
                // With a unit direction, a forward-looking jamb at 1 is tested at 0.9999998, so
                // its own box from 1 to 2 leaves it alone, while another from 0.5 to 1.5 cuts it.
                across = across.Within({low * width, high * width});
            } else if (const double behind = start - 2 * kSame * outward.Dot(wall.direction);
                       behind < box.along.low || behind > box.along.high) {
                continue;
            }
            if (!across.IsEmpty() && !box.up.Within(up).IsEmpty())
                holes.push_back({across, box.up.Within(up)});
        }

        for (const auto& region : Subtract(whole, holes)) {
            std::vector<Loop3D> loops(region.size());
            for (size_t i = 0; i < region.size(); ++i) {
                for (const Point point : region[i]) {
                    const Point plan = Between(from, to, point.x / width);
                    loops[i].push_back({plan.x, plan.y, point.y});
                }
            }
            AddPolygon(loops, {outward.x, outward.y, 0});
        }
    }

    // Crosses the body where the opening's side does, unless that is beyond or exactly at the body's end.
    void AddJamb(const std::array<Point, 4>& ring, double along, bool looksForward, Range up)
    {
        const auto [first, last] =
            std::minmax({wall.Along(ring[0]), wall.Along(ring[1]), wall.Along(ring[2]), wall.Along(ring[3])});
        if (!(along - first > kSame && last - along > kSame))
            return;
        Cut jamb;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Point from = ring[i];
            const Point to = ring[(i + 1) % ring.size()];
            // An edge crosses when exactly one of its ends lies before the cut, so a corner right
            // on the cut isn't counted twice. On a counter-clockwise ring the edge going forward
            // is on the right and the one coming back is on the left.
            if ((wall.Along(from) < along) != (wall.Along(to) < along))
                (wall.Along(from) < along ? jamb.right : jamb.left) = PointAlong(from, to, along);
        }
        // Going from right to left makes the face look forward, and the other way round makes it
        // look back.
        if ((jamb.left - jamb.right).Length() > kSame)
            AddUprightFace(looksForward ? jamb.right : jamb.left, looksForward ? jamb.left : jamb.right, up);
    }

    void AddPolygon(const std::vector<Loop3D>& loops, const API_Coord3D& normal)
    {
        // A polygon stores its first and last places in the shared reference list, counted from 1.
        // For the first polygon, an outline and a hole of four edges each take places 1 to 9, with
        // a 0 between the loops.
        const auto first = static_cast<Int32>(body.edgeReferences.size() + 1);
        for (const Loop3D& loop : loops) {
            if (&loop != &loops.front())
                body.edgeReferences.push_back(0);
            // Starting from the last corner puts the closing edge first, so the loop needs no step
            // at its end.
            Int32 from = VertexNumber(loop.back());
            for (const API_Coord3D& point : loop) {
                const Int32 to = VertexNumber(point);
                body.edgeReferences.push_back(EdgeNumber(from, to));
                from = to;
            }
        }
        body.polygons.push_back({VectorNumber(normal), first, static_cast<Int32>(body.edgeReferences.size())});
    }

    Int32 VertexNumber(const API_Coord3D& point)
    {
        // Faces that share a corner may reach it by different arithmetic.
        const auto step = [](double coordinate) { return std::round(coordinate * 1e10); };
        // The key is rounded to ten decimals but the vertex keeps the first point's exact
        // coordinates. 1 and 1.00000000001 share the key 10000000000 and so one vertex.
        const auto [entry, isNew] = vertexNumbers.try_emplace({step(point.x), step(point.y), step(point.z)},
                                                              static_cast<Int32>(body.vertices.size() + 1));
        if (isNew)
            body.vertices.push_back(point);
        return entry->second;
    }

    // Neighbouring faces pass their common edge in opposite directions. If edge 1 runs from vertex
    // 1 to 2, asking for 2 to 1 returns -1 and adds nothing.
    Int32 EdgeNumber(Int32 from, Int32 to)
    {
        if (const auto backwards = edgeNumbers.find({to, from}); backwards != edgeNumbers.end())
            return -backwards->second;
        const auto [entry, isNew] = edgeNumbers.try_emplace({from, to}, static_cast<Int32>(body.edges.size() + 1));
        if (isNew)
            body.edges.push_back({from, to});
        return entry->second;
    }

    // Reuses a known normal or its opposite. In a plain box the four sides need vectors 1 and 2,
    // used with both signs, and the top and bottom are 3 and -3. Only x and y get a tolerance,
    // since z is exactly 0, 1 or -1.
    Int32 VectorNumber(const API_Coord3D& normal)
    {
        Int32 number = 0;
        for (const API_Coord3D& known : body.vectors) {
            ++number;
            for (const int sign : {1, -1}) {
                if (std::abs(known.x * sign - normal.x) + std::abs(known.y * sign - normal.y) < 1e-12 &&
                    known.z * sign == normal.z)
                    return sign * number;
            }
        }
        body.vectors.push_back(normal);
        return number + 1;
    }

    const WallShape& wall;
    const Range heights;
    std::vector<Patch> boxes;
    Body body;
    std::map<std::array<double, 3>, Int32> vertexNumbers;
    std::map<std::pair<Int32, Int32>, Int32> edgeNumbers;
};

} // namespace

Body BuildBody(const WallShape& wall, const Piece& piece, const std::vector<Opening>& openings)
{
    return BodyBuilder(wall, openings).Build(piece.Ring());
}

} // namespace StandIn
