/*
 * Works out, for each wall, which neighbours it meets and where its body stops. Insert links walls
 * whose bounds and heights overlap, and an edit clears the cached results of those neighbours.
 * Plan runs Trim when nothing is cached: Trim asks Join about each neighbour, gathers the cuts at
 * both ends, then splits the trimmed body where stronger walls cross it. Two walls that meet are
 * judged separately, once from each side, so tie-breaks must not depend on which wall asks. Edits
 * have to go through Insert and Remove, which keep nodes, bounds and near lists in step.
 */
#include "WallNetwork.hpp"

namespace StandIn {
namespace {

// Slack for touching, in the units of the coordinates. A remainder of a wall must also be longer
// than this to count as a body.
constexpr double kReach = 0.001;
constexpr double kSameLength = 1e-9;
// About 0.087. Walls less than 5 degrees apart count as in line, which also keeps the divisor in
// FaceCrossing away from zero.
const double kInLineSine = std::sin(5 * std::numbers::pi / 180);

using Node = WallNetwork::Node;

// End 0 is a wall's begin.
struct End {
    const Node* wall;
    size_t index;
};

} // namespace

struct WallNetwork::Node : WallShape {
    explicit Node(const WallShape& shape) : WallShape(shape) {}

    // The walls that overlap this one in height and in bounds, oldest first. Only they can bear on its plan.
    std::vector<Node*> near;
    // For each end, the ends that continue it in line.
    mutable std::optional<std::array<std::vector<End>, 2>> continuations;
    // Empty until Plan is asked for and emptied again by ForgetAround; mutable because Plan is
    // const.
    mutable std::optional<WallPlan> plan;
};

namespace {

Point Where(End end)
{
    return end.wall->ends[end.index];
}

// From the end into the wall.
Point Inward(End end)
{
    return end.wall->direction * (end.index == 0 ? 1 : -1);
}

// The strip takes in the reference line even when the body lies beside it: with left -0.1 and
// right -0.3, an end counts from -0.3 to 0 across, plus the slack.
bool Reaches(End end, const Node& wall)
{
    const double along = wall.Along(Where(end));
    const double across = wall.Across(Where(end));
    return along >= -kReach && along <= wall.length + kReach && across >= std::min(wall.right, 0.0) - kReach &&
           across <= std::max(wall.left, 0.0) + kReach;
}

// The absolute value ignores which way the walls run. Parallel walls far apart pass too, so
// contact has to be tested separately.
bool AreInLine(const Node& a, const Node& b)
{
    return std::abs(a.direction.Cross(b.direction)) < kInLineSine;
}

// The binary search needs near sorted by age, which Insert maintains.
bool AreNear(const Node& a, const Node& b)
{
    return std::ranges::binary_search(a.near, b.age, {}, &Node::age);
}

// The higher wall wins, and at equal height the older one. Ages differ, so one of two walls always
// wins.
bool IsStronger(const Node& a, const Node& b)
{
    return std::abs(a.height - b.height) > kSameLength ? a.height > b.height : a.age < b.age;
}

bool AreEndToEnd(End a, End b)
{
    // A positive product means that both walls leave the joint the same way, so they lie over each
    // other instead of continuing.
    if (!AreInLine(*a.wall, *b.wall) || Inward(a).Dot(Inward(b)) > 0)
        return false;
    const bool aReaches = Reaches(a, *b.wall);
    const bool bReaches = Reaches(b, *a.wall);
    // A thin wall can sit on the end of a thick one without the thick one's reference line reaching it.
    const auto isLevelWith = [](End from, End to) {
        return std::abs((Where(to) - Where(from)).Dot(Inward(to))) <= kReach;
    };
    return (aReaches && bReaches) || (aReaches && isLevelWith(a, b)) || (bReaches && isLevelWith(b, a));
}

const std::vector<End>& Continuations(End end)
{
    const Node& wall = *end.wall;
    // Both ends are worked out together: i from 0 to 3 gives the pairs 0-0, 0-1, 1-0 and 1-1 of
    // own end and other end.
    if (!wall.continuations) {
        auto& found = wall.continuations.emplace();
        for (const Node* other : wall.near) {
            for (size_t i = 0; i < 4; ++i) {
                if (AreEndToEnd({&wall, i / 2}, {other, i % 2}))
                    found[i / 2].push_back({other, i % 2});
            }
        }
    }
    return (*wall.continuations)[end.index];
}

// An end and those that continue it: to a third wall they are one through wall.
using Run = std::vector<End>;

// The end itself comes first, and JoinEnds relies on that. Continuing walls that are not near the
// viewer are left out, so a plan depends on nothing beyond the wall's own neighbours, which is as
// far as ForgetAround clears.
Run RunSeenFrom(const Node& viewer, End end)
{
    Run run{end};
    std::ranges::copy_if(Continuations(end), std::back_inserter(run),
                         [&](End next) { return AreNear(*next.wall, viewer); });
    return run;
}

bool Reaches(const Run& from, const Run& to)
{
    return std::ranges::any_of(
        from, [&](End end) { return std::ranges::any_of(to, [&](End other) { return Reaches(end, *other.wall); }); });
}

const Node& Strongest(const Run& run)
{
    return *std::ranges::min(run, [](End a, End b) { return IsStronger(*a.wall, *b.wall); }).wall;
}

// Always worked out from the older wall, so that both walls get the very same point.
Point FaceCrossing(const Node& a, double acrossA, const Node& b, double acrossB)
{
    const bool aIsOlder = a.age < b.age;
    const Node& older = aIsOlder ? a : b;
    const Node& newer = aIsOlder ? b : a;
    const double across = aIsOlder ? acrossA : acrossB;
    // Solves for the distance along the older wall at which the newer wall's across value is the
    // wanted one. With the older wall along x from (0, 0), the newer along y from (2, 0) and its
    // face at 0.05, the gap is 0.05 - 2 = -1.95 and the divisor -1, so the point lies at x = 1.95.
    const double gap =
        (aIsOlder ? acrossB : acrossA) - newer.Across(older.ends[0]) - across * newer.direction.Dot(older.direction);
    return older.At(gap / newer.direction.Cross(older.direction), across);
}

// The face of the wall that looks the given way.
double FaceTowards(const Node& wall, Point way)
{
    return wall.direction.Cross(way) > 0 ? wall.left : wall.right;
}

// Each side of the wall is crossed with the face separately, so the cut is slanted when the walls
// are not square to each other.
Cut CutAtFace(const Node& wall, const Node& other, Point faceLooks)
{
    const double face = FaceTowards(other, faceLooks);
    return {FaceCrossing(wall, wall.right, other, face), FaceCrossing(wall, wall.left, other, face)};
}

// The inner corner lies on the near face and the outer one on the far face. If a wall along x ends
// at (4, 0), where another starts towards +y, both centred and 0.2 thick, the cut runs from (4.1,
// -0.1) on the right to (3.9, 0.1) on the left.
Cut Mitre(End own, End other)
{
    const Cut nearFace = CutAtFace(*own.wall, *other.wall, Inward(own));
    const Cut farFace = CutAtFace(*own.wall, *other.wall, Inward(own) * -1);
    const bool leftIsInside = own.wall->direction.Cross(Inward(other)) > 0;
    return leftIsInside ? Cut{farFace.right, nearFace.left} : Cut{nearFace.right, farFace.left};
}

// Needs equal bottoms and heights, and no third wall at the corner. A third wall has to be near
// both, and each test reads the same with a and b swapped, so both walls decide alike.
bool CanMitre(End a, End b)
{
    const auto isThirdWall = [&](const Node* third) {
        if (!AreNear(*third, *b.wall) || AreInLine(*third, *a.wall) || AreInLine(*third, *b.wall))
            return false;
        const auto endsThere = [&](End end) { return Reaches(end, *a.wall) && Reaches(end, *b.wall); };
        return (Reaches(a, *third) && Reaches(b, *third)) || endsThere({third, 0}) || endsThere({third, 1});
    };
    return std::abs(a.wall->bottom - b.wall->bottom) <= kSameLength &&
           std::abs(a.wall->height - b.wall->height) <= kSameLength && std::ranges::none_of(a.wall->near, isThirdWall);
}

// How one wall meets another, and what that does to its end.
struct Junction {
    // Without a cut the wall keeps its end as it is, and the value of end has no effect.
    Connection connection;
    size_t end = 0;
    std::optional<Cut> cut{};
};

Connection ConnectionAt(End end)
{
    return end.index == 0 ? Connection::AtBegin : Connection::AtEnd;
}

Junction Stem(End own, const Node& through)
{
    return {Connection::ThisEndsOn, own.index, CutAtFace(*own.wall, through, Inward(own))};
}

Junction JoinEnds(const Run& ownRun, const Run& otherRun)
{
    const End own = ownRun.front();
    const End other = otherRun.front();
    // A run of several walls goes through and the other side becomes its stem. If both are such
    // runs, the one with the strongest wall goes through.
    if (ownRun.size() > 1 && (otherRun.size() == 1 || IsStronger(Strongest(ownRun), Strongest(otherRun))))
        return {Connection::StemOnThis};
    if (otherRun.size() > 1)
        return Stem(own, *other.wall);
    if (CanMitre(own, other))
        return {ConnectionAt(own), own.index, Mitre(own, other)};
    // At a corner without a mitre the stronger wall runs on to the far face and the weaker stops
    // at the near one, so the bodies neither overlap nor leave a gap.
    const double toFarFace = IsStronger(*own.wall, *other.wall) ? -1 : 1;
    return {ConnectionAt(own), own.index, CutAtFace(*own.wall, *other.wall, Inward(own) * toFarFace)};
}

// Of a short wall both ends may qualify; the closest pair counts, and both walls must settle on the same one.
std::optional<Junction> JoinAtEnds(const Node& wall, const Node& other)
{
    std::optional<Junction> best;
    double bestDistance = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The older wall's end always comes from i / 2, so both walls try the pairs in the same
        // order and an equal distance leaves both with the same pair.
        const End own{&wall, wall.age < other.age ? i / 2 : i % 2};
        const End theirs{&other, wall.age < other.age ? i % 2 : i / 2};
        const Point apart = Where(own) - Where(theirs);
        if (best && apart.Dot(apart) >= bestDistance)
            continue;
        if (AreEndToEnd(own, theirs)) {
            // No cut is given: walls that continue each other keep their square ends.
            best = Junction{ConnectionAt(own)};
        } else {
            const Run ownRun = RunSeenFrom(other, own);
            const Run otherRun = RunSeenFrom(wall, theirs);
            if (AreInLine(wall, other) || !Reaches(ownRun, otherRun) || !Reaches(otherRun, ownRun))
                continue;
            best = JoinEnds(ownRun, otherRun);
        }
        bestDistance = apart.Dot(apart);
    }
    return best;
}

// If both ends reach, the one closer to the other wall's reference line is taken, and the begin on
// a tie.
std::optional<End> EndReaching(const Node& wall, const Node& other)
{
    const End begin{&wall, 0};
    const End end{&wall, 1};
    const bool endIsCloser = std::abs(other.Across(Where(end))) < std::abs(other.Across(Where(begin)));
    if (Reaches(end, other) && (endIsCloser || !Reaches(begin, other)))
        return end;
    return Reaches(begin, other) ? std::optional(begin) : std::nullopt;
}

// An end exactly on the line gives zero and does not count. Both walls must straddle each other
// for a crossing, as one test alone treats the other wall as endless.
bool Straddles(const Node& wall, const Node& other)
{
    return other.Across(wall.ends[0]) * other.Across(wall.ends[1]) < 0;
}

// For walls in line: whether the end's own body stands in the other's, and not just beside it.
bool StandsIn(const std::optional<End>& end, const Node& other)
{
    if (!end)
        return false;
    const Point normal = end->wall->direction.TurnedLeft();
    // The braces choose the overload that returns values; with two plain arguments, minmax would
    // return references to temporaries that are gone after this statement.
    const auto [low, high] = std::minmax(
        {other.Across(Where(*end) + normal * end->wall->right), other.Across(Where(*end) + normal * end->wall->left)});
    return std::min(high, other.left) - std::max(low, other.right) > kReach;
}

std::optional<Junction> Join(const Node& wall, const Node& other)
{
    // Ends are tried first, then tees, then crossings, because an end that meets another end would
    // also pass as a stem.
    if (std::optional<Junction> junction = JoinAtEnds(wall, other))
        return junction;
    const std::optional<End> own = EndReaching(wall, other);
    const std::optional<End> theirs = EndReaching(other, wall);
    // Walls that overlap in line make a tee that has no near face to stop at.
    if (AreInLine(wall, other)) {
        if (StandsIn(own, other))
            return Junction{Connection::ThisEndsOn};
        return StandsIn(theirs, wall) ? std::optional(Junction{Connection::StemOnThis}) : std::nullopt;
    }
    if (own)
        return Stem(*own, other);
    if (theirs)
        return Junction{Connection::StemOnThis};
    if (Straddles(wall, other) && Straddles(other, wall))
        return Junction{Connection::Crossing};
    return std::nullopt;
}

double Position(const Node& wall, const Cut& cut)
{
    return (wall.Along(cut.right) + wall.Along(cut.left)) / 2;
}

// The one that leaves less of the wall, at the given end.
const Cut& Shorter(const Node& wall, size_t end, const Cut& a, const Cut& b)
{
    const double gain = Position(wall, b) - Position(wall, a);
    return (end == 0 ? gain : -gain) > kSameLength ? b : a;
}

bool IsConsumed(const Node& wall, const Piece& piece)
{
    // Both faces must keep some length. Written as a negation so that NaN also counts as consumed.
    return !(wall.Along(piece.end.right) - wall.Along(piece.begin.right) > kReach &&
             wall.Along(piece.end.left) - wall.Along(piece.begin.left) > kReach);
}

// Splits each piece into what lies before the stronger wall and what lies behind it. A wall from 0
// to 5 crossed at 2 by one 0.2 thick gives 0 to 1.9 and 2.1 to 5. A piece wholly on one side keeps
// its own cuts, and its other half is dropped as consumed. If nothing would remain, the pieces
// stay as they were.
std::vector<Piece> CutThrough(const Node& wall, const std::vector<Piece>& pieces, const Node& stronger)
{
    const Cut entry = CutAtFace(wall, stronger, wall.direction * -1);
    const Cut exit = CutAtFace(wall, stronger, wall.direction);
    std::vector<Piece> rest;
    for (const Piece& piece : pieces) {
        rest.push_back({piece.begin, Shorter(wall, 1, piece.end, entry)});
        rest.push_back({Shorter(wall, 0, piece.begin, exit), piece.end});
    }
    std::erase_if(rest, [&](const Piece& piece) { return IsConsumed(wall, piece); });
    return rest.empty() ? pieces : rest;
}

WallPlan Trim(const Node& wall)
{
    WallPlan plan;
    std::array<std::optional<Cut>, 2> cuts;
    std::vector<const Node*> cutBy;
    for (const Node* other : wall.near) {
        const std::optional<Junction> junction = Join(wall, *other);
        if (!junction)
            continue;
        plan.joined[static_cast<size_t>(junction->connection)].push_back(other->age);
        if (std::optional<Cut>& cut = cuts[junction->end]; junction->cut)
            cut = Shorter(wall, junction->end, cut.value_or(*junction->cut), *junction->cut);
        if (junction->connection == Connection::Crossing && IsStronger(*other, wall))
            cutBy.push_back(other);
    }

    const auto square = [&](Point end) {
        return Cut{end + wall.direction.TurnedLeft() * wall.right, end + wall.direction.TurnedLeft() * wall.left};
    };
    const Piece untrimmed{square(wall.ends[0]), square(wall.ends[1])};
    const Piece trimmed{cuts[0].value_or(untrimmed.begin), cuts[1].value_or(untrimmed.end)};
    // Cuts that would use up the whole wall are ignored, so a very short wall still has a body.
    plan.footprint = IsConsumed(wall, trimmed) ? untrimmed : trimmed;
    plan.pieces = {plan.footprint};
    for (const Node* stronger : cutBy)
        plan.pieces = CutThrough(wall, plan.pieces, *stronger);
    return plan;
}

std::vector<size_t> ForgetAround(const Node& wall)
{
    std::vector<size_t> ages{wall.age};
    for (const Node* other : wall.near) {
        other->continuations.reset();
        other->plan.reset();
        ages.push_back(other->age);
    }
    return ages;
}

} // namespace

WallShape::WallShape(const Wall& wall, double storyLevel, size_t creation)
    : ends{wall.begin, wall.end}, direction((wall.end - wall.begin).Unit()), length((wall.end - wall.begin).Length()),
      left(wall.flipped ? wall.thickness - wall.offset : wall.offset),
      right(wall.flipped ? -wall.offset : wall.offset - wall.thickness), bottom(storyLevel + wall.base),
      height(wall.height), age(creation)
{
}

// Defined here because destroying the nodes needs the complete Node type, which the header does
// not have.
WallNetwork::WallNetwork() = default;
WallNetwork::~WallNetwork() = default;

// The age must be free: near lists and bounds hold plain pointers to nodes, and replacing a node
// would leave them dangling.
std::vector<size_t> WallNetwork::Insert(const WallShape& shape)
{
    nodes.resize(std::max(nodes.size(), shape.age + 1));
    Node& wall = *(nodes[shape.age] = std::make_unique<Node>(shape));

    const double margin = std::max(std::abs(shape.left), std::abs(shape.right)) + 2 * kReach;
    const auto [xLow, xHigh] = std::minmax(shape.ends[0].x, shape.ends[1].x);
    const auto [yLow, yHigh] = std::minmax(shape.ends[0].y, shape.ends[1].y);
    const Bounds own{{xLow - margin, yLow - margin}, {xHigh + margin, yHigh + margin}, &wall};
    for (const auto& [low, high, other] : bounds) {
        if (low.x > own.high.x || high.x < own.low.x || low.y > own.high.y || high.y < own.low.y)
            continue;
        const double top = std::min(wall.bottom + wall.height, other->bottom + other->height);
        // Walls that merely stand on top of each other are not near: 0 to 2.7 and 2.7 to 5.4 share
        // no height.
        if (top - std::max(wall.bottom, other->bottom) > kReach) {
            wall.near.push_back(other);
            // A wall may come back with an old age, so it is inserted in its place and not
            // appended.
            other->near.insert(std::ranges::lower_bound(other->near, wall.age, {}, &Node::age), &wall);
        }
    }
    std::ranges::sort(wall.near, {}, &Node::age);
    bounds.push_back(own);
    return ForgetAround(wall);
}

std::vector<size_t> WallNetwork::Remove(size_t age)
{
    // The slot becomes null at once, but the node lives until the function returns, as its near
    // list is still needed. The first age answered then belongs to no wall.
    const std::unique_ptr<Node> wall = std::move(nodes.at(age));
    for (Node* other : wall->near)
        std::erase(other->near, wall.get());
    std::erase_if(bounds, [&](const Bounds& entry) { return entry.node == wall.get(); });
    return ForgetAround(*wall);
}

const WallShape& WallNetwork::Shape(size_t age) const
{
    return *nodes.at(age);
}

// The reference holds until an edit to this wall or one near it clears the plan.
const WallPlan& WallNetwork::Plan(size_t age) const
{
    const Node& wall = *nodes.at(age);
    return wall.plan ? *wall.plan : wall.plan.emplace(Trim(wall));
}

} // namespace StandIn
