/*
 * Pins down the plane geometry helpers by fixed examples, with the stress on their tolerances and
 * on degenerate input. The expected values include the snapping and truncation, so they differ
 * from exact geometry in places.
 */
#include "Geometry2D.hpp"

#include <gmock/gmock.h>
#include <numbers>

namespace {

using std::numbers::pi;

MATCHER_P2(IsAt, x, y, "")
{
    *result_listener << "at " << arg.x << ", " << arg.y;
    return std::hypot(arg.x - x, arg.y - y) < 1e-9;
}

TEST(Geometry2D, ProjectsOntoLines)
{
    // Nearly upright and nearly level lines are snapped: here x is taken from the start, and in
    // the next case y from the end.
    EXPECT_THAT(ProjectPointOntoLine({3, 7}, {{2, 0}, {2.00005, 10}}), IsAt(2, 7));
    EXPECT_THAT(ProjectPointOntoLine({3, 7}, {{0, 1}, {10, 1.00009}}), IsAt(3, 1.00009));
    EXPECT_THAT(ProjectPointOntoLine({0, 3}, {{0, 1}, {2, 3}}), IsAt(1, 2));

    const API_Sector line{{0, 0}, {10, 0}};
    EXPECT_EQ(ProjectSegmentOntoLine(line, {{1, 3}, {8, 3}}), (API_Sector{{1, 0}, {8, 0}}));
    EXPECT_EQ(ProjectSegmentOntoLine(line, {{-1, 3}, {12, 3}}), line);

    EXPECT_EQ(PointLineDistance(0, 0, 10, 0, 4, -3), 3);
    // The direction is (0.3, 0.4) and the distance 0.5. Doubles of this size are about 1e-9 apart,
    // hence the wider tolerance.
    EXPECT_NEAR(PointLineDistance(456000.1, 5430000.1, 456000.4, 5430000.5, 456000.5, 5429999.8), 0.5, 1e-8);
    EXPECT_TRUE(std::isnan(PointLineDistance(1, 1, 1, 1, 4, -3)));
}

TEST(Geometry2D, MeasuresAnglesByACutCosine)
{
    // For (1, 0.0005) the cosine 0.999999875 is cut to 0.999999, whose angle is 0.0014142 and not
    // 0.0005.
    const struct {
        API_Coord other;
        double angle;
    } cases[] = {{{0, 2}, pi / 2},      {{0, -2}, pi / 2},         {{-1, 0}, pi},
                 {{0.000001, 0}, 0},    {{1, 0.0005}, 0.0014142},  {{-1, 0.0005}, pi - 0.0014142},
                 {{double{NAN}, 1}, 0}, {{double{INFINITY}, 1}, 0}};
    for (const auto& [other, angle] : cases)
        EXPECT_NEAR(AngleBetweenVectors({1, 0}, other), angle, 1e-7) << other.x << ", " << other.y;

    EXPECT_TRUE(AreParallel({1, 0}, {-3, 0.00001}));
    EXPECT_FALSE(AreParallel({1, 0}, {1, 0.001}));
    EXPECT_TRUE(AreParallel({0, 0}, {1, 1}));
}

TEST(Geometry2D, FindsArcCentres)
{
    API_Coord centre{};
    // Just past a half turn, the centre is still expected exactly on the middle of the chord.
    for (const auto& [angle, y] : {std::pair{pi / 2, -1.0}, {-pi / 2, 1.0}, {pi + 0.00009, 0.0}, {3 * pi / 2, 1.0}}) {
        EXPECT_TRUE(ComputeArcCenter({1, 0}, {-1, 0}, angle, centre));
        EXPECT_THAT(centre, IsAt(0, y)) << angle;
    }
    EXPECT_FALSE(ComputeArcCenter({1, 0}, {-1, 0}, 0.000001, centre));
    // The failed call also writes the centre, which was (0, 1) after the loop.
    EXPECT_THAT(centre, IsAt(0, 0));
}

TEST(Geometry2D, OffsetsToTheLeftInPlace)
{
    API_Sector line{{0, 0}, {3, 4}};
    // The left normal of (3, 4) at length 5 is (-4, 3), and it is added to both ends.
    EXPECT_THAT(OffsetLine(line, 5).start, IsAt(-4, 3));
    EXPECT_THAT(line.end, IsAt(-1, 7));
}

TEST(Geometry2D, TruncatesAnyNumber)
{
    EXPECT_EQ(TruncateTo4Decimals(-1.23456), -1.2345);
    EXPECT_EQ(TruncateTo4Decimals(1.5707963), 1.5707);
    EXPECT_EQ(TruncateTo4Decimals(1e10), 1e10);
    EXPECT_TRUE(std::isnan(TruncateTo4Decimals(NAN)));
}

} // namespace
