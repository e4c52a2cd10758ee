/*
 * Does the vector, line and arc arithmetic for plan coordinates. Small vector helpers carry the
 * rest: a segment becomes a vector by subtraction, and side, distance, projection and parallel
 * tests are built from dot and cross products. The tolerances at the top pick out input that is
 * too small or too special for the general formulas. Nothing is kept between calls.
 */
#include "Geometry2D.hpp"

#include <numbers>

namespace {

constexpr double kNullLength = 1e-12;
constexpr double kShortVector = 1e-5;
constexpr double kAxisTolerance = 1e-4;
constexpr double kStraightArc = 1e-5;
constexpr double kHalfCircleTolerance = 1e-4;

// Stays in floating point, where no value is out of range.
double Truncate(double x, double scale)
{
    // Cuts towards zero: at a scale of 1e4, 1.23456 becomes 1.2345 and -1.23456 becomes -1.2345.
    return std::trunc(x * scale) / scale;
}

bool IsNull(API_Coord v)
{
    return Dot2D(v, v) <= kNullLength * kNullLength;
}

} // namespace

API_Coord Subtract2D(API_Coord from, API_Coord to)
{
    return {to.x - from.x, to.y - from.y};
}

double Dot2D(API_Coord a, API_Coord b)
{
    return a.x * b.x + a.y * b.y;
}

double Cross2D(API_Coord a, API_Coord b)
{
    return a.x * b.y - a.y * b.x;
}

double Length2D(API_Coord v)
{
    return std::sqrt(Dot2D(v, v));
}

double Distance2D(API_Coord a, API_Coord b)
{
    return Length2D(Subtract2D(a, b));
}

API_Coord Normalize2D(API_Coord v)
{
    const double length = Length2D(v);
    return length > kNullLength ? API_Coord{v.x / length, v.y / length} : API_Coord{1, 0};
}

API_Coord MakeUnitVector2D(double dx, double dy)
{
    const double length = Length2D({dx, dy});
    return length <= Geometry::Real::eps ? API_Coord{0, 0} : API_Coord{dx / length, dy / length};
}

void NormalizeAngle(double& angle)
{
    // At most one turn is added, so -pi/2 becomes 3pi/2, but -5pi only -3pi. An angle below zero
    // by no more than the tolerance stays as it is.
    if (angle < -Geometry::SignedAngle::eps)
        angle += 2 * std::numbers::pi;
}

API_Coord VectorOf(const API_Sector& segment)
{
    return Subtract2D(segment.start, segment.end);
}

double DirectionOf(const API_Sector& segment)
{
    const API_Coord v = VectorOf(segment);
    return std::atan2(v.y, v.x);
}

API_Sector ReverseSegment(const API_Sector& segment)
{
    return {segment.end, segment.start};
}

double GetPointSide(API_Coord a, API_Coord b, API_Coord p)
{
    // Twice the signed area of the triangle: a (0, 0), b (2, 0) and p (1, 3) give 6.
    return Cross2D(Subtract2D(a, b), Subtract2D(a, p));
}

// Divides twice the triangle's area by its base: for the points (0, 0), (2, 0) and (1, 3) that is
// 6 / 2 = 3.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py)
{
    // From differences: products of survey coordinates would lose millimetres.
    return std::abs(GetPointSide({x1, y1}, {x2, y2}, {px, py})) / Distance2D({x1, y1}, {x2, y2});
}

API_Coord ProjectPointOntoLine(API_Coord p, const API_Sector& line)
{
    const API_Coord v = VectorOf(line);
    if (std::abs(v.x) < kAxisTolerance)
        return {line.start.x, p.y};
    if (std::abs(v.y) < kAxisTolerance)
        return {p.x, line.end.y};
    // For the line from (0, 0) to (4, 4) and p at (4, 0) the share is 16 / 32, which gives (2, 2).
    // The two tests above keep the divisor from being zero.
    const double share = Dot2D(Subtract2D(line.start, p), v) / Dot2D(v, v);
    return {line.start.x + share * v.x, line.start.y + share * v.y};
}

API_Sector ProjectSegmentOntoLine(const API_Sector& target, const API_Sector& other)
{
    const double length = Distance2D(target.start, target.end);
    const API_Coord start = ProjectPointOntoLine(other.start, target);
    const API_Coord end = ProjectPointOntoLine(other.end, target);
    // With a target from 0 to 10 along an axis and the other from 3 to 12, the start moves to 3,
    // as 7 < 10, while the end stays at 10, as 12 is not below 10.
    return {Distance2D(start, target.end) < length ? start : target.start,
            Distance2D(end, target.start) < length ? end : target.end};
}

API_Sector OffsetLine(API_Sector& line, double distance)
{
    // Must be taken before the loop, since moving one end alone turns the line.
    const double direction = DirectionOf(line);
    for (API_Coord* point : {&line.start, &line.end}) {
        // The step follows (-sin, cos), the normal on the left: a line along +x with a distance of
        // 2 rises by 2.
        point->x -= std::sin(direction) * distance;
        point->y += std::cos(direction) * distance;
    }
    return line;
}

API_Coord RotatePointAround(API_Coord p, API_Coord centre, double angle)
{
    const API_Coord d = Subtract2D(centre, p);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {centre.x + d.x * cosine - d.y * sine, centre.y + d.x * sine + d.y * cosine};
}

API_Coord RotatePoint(API_Coord p, double angle)
{
    return RotatePointAround(p, {0, 0}, angle);
}

bool ComputeArcCenter(API_Coord p1, API_Coord p2, double angle, API_Coord& centre)
{
    if (std::abs(angle) < kStraightArc) {
        centre = {0, 0};
        return false;
    }
    const API_Coord middle{(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5};
    // The tangent below grows without bound at half a turn, where the centre is simply the middle
    // of the chord.
    if (std::abs(std::abs(angle) - std::numbers::pi) < kHalfCircleTolerance) {
        centre = middle;
        return true;
    }
    const double tangent = std::tan(angle * 0.5);
    // A quarter turn from (0, 0) to (2, 0) has its middle at (1, 0) and a tangent of 1, so the
    // centre is (1, 1). The same angle negated gives (1, -1).
    centre = {middle.x - (middle.y - p1.y) / tangent, middle.y + (middle.x - p1.x) / tangent};
    return true;
}

double AngleBetweenVectors(API_Coord a, API_Coord b)
{
    if (Length2D(a) < kShortVector || Length2D(b) < kShortVector)
        return 0;
    // The cut takes off a rounding excess such as 1.0000000002, which acos could not accept.
    const double cosine = Truncate(Dot2D(a, b) / (Length2D(a) * Length2D(b)), 1e6);
    return std::abs(cosine) <= 1 ? std::acos(cosine) : 0;
}

bool AreParallel(API_Coord a, API_Coord b, double largestSine)
{
    // Null vectors are tested first because Normalize2D would turn them into (1, 0), a real
    // direction.
    return IsNull(a) || IsNull(b) || std::abs(Cross2D(Normalize2D(a), Normalize2D(b))) <= largestSine;
}

double TruncateTo4Decimals(double x)
{
    return Truncate(x, 1e4);
}
