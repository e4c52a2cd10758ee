/*
 * Turns each junction of a wall into one or two angles in radians, links the neighbour to the wall
 * on the way, and gives an end that nothing occupies a right angle. The list runs from the free
 * begin, if there is one, through the neighbours in junction order to the free end.
 */
#include "operation/EndAngles.hpp"

#include "Geometry2D.hpp"
#include "HostQueries.hpp"
#include "operation/ElementLinks.hpp"

namespace {

// Stored tiles hold these with ten decimals, not at full precision.
constexpr double kRightAngle = 1.5707963268;
constexpr double kHalfRightAngle = 0.7853981634;

void AppendAngles(Connection connection, double between, std::vector<double>& angles)
{
    // For walls at a quarter turn, 1.5708, AtBegin gives 0.7854, AtEnd 2.3562 and StemOnThis
    // 1.5708. The last two cases give a pair, 2.3562 and 0.7854.
    switch (connection) {
    case Connection::AtBegin:
        angles.push_back(between * 0.5);
        break;
    case Connection::AtEnd:
        angles.push_back(between * 0.5 + between);
        break;
    case Connection::StemOnThis:
        angles.push_back((between + kRightAngle) * 0.5);
        break;
    case Connection::ThisEndsOn:
    case Connection::Crossing:
        angles.push_back(between + kHalfRightAngle);
        angles.push_back(between - kHalfRightAngle);
        break;
    }
}

} // namespace

void CollectWallEndAngles(const API_Guid& wall, std::vector<double>& angles, const API_Sector& side)
{
    const std::optional<WallJunctions> junctions = ReadElement(wall) ? ReadWallJunctions(wall) : std::nullopt;
    if (!junctions)
        return;

    bool startIsFree = true;
    bool endIsFree = true;
    for (const auto& [guid, connection] : junctions->neighbours) {
        // Noted before the neighbour is read: one that cannot be read adds no angle, but its end
        // must not pass for free.
        startIsFree = startIsFree && connection != Connection::AtBegin;
        endIsFree = endIsFree && connection != Connection::AtEnd;
        const std::optional<API_Element> record = ReadElement(guid);
        if (!record)
            continue;

        const API_WallType& other = record->wall;
        AppendAngles(connection, AngleBetweenVectors(VectorOf(side), Subtract2D(other.begC, other.endC)), angles);
        // Through this link a later edit or deletion of the neighbour finds its way back to this
        // wall's tiles.
        LinkNeighbourToHost(guid, wall);
        if (connection == Connection::StemOnThis) {
            startIsFree = startIsFree && other.begC.x != side.start.x;
            endIsFree = endIsFree && other.endC.x != side.end.x;
        }
    }
    // Put in front, because the begin's angle leads the list. A wall without neighbours ends up
    // with two right angles.
    if (startIsFree)
        angles.insert(angles.begin(), kRightAngle);
    if (endIsFree)
        angles.push_back(kRightAngle);
}
