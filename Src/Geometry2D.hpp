// Routines of the plan and of flattened wall faces. Angles are radians, counter-clockwise. None reports an error.
#pragma once

#include "API/Elements.hpp"

// The vector from the first point to the second.
API_Coord Subtract2D(API_Coord from, API_Coord to);
double Dot2D(API_Coord a, API_Coord b);
double Cross2D(API_Coord a, API_Coord b);
double Length2D(API_Coord v);
double Distance2D(API_Coord a, API_Coord b);
// A null vector gives (1, 0).
API_Coord Normalize2D(API_Coord v);
// A null vector gives (0, 0).
API_Coord MakeUnitVector2D(double dx, double dy);
// Adds a full turn to a negative angle.
void NormalizeAngle(double& angle);

API_Coord VectorOf(const API_Sector& segment);
// From -pi to pi.
double DirectionOf(const API_Sector& segment);
API_Sector ReverseSegment(const API_Sector& segment);

// Positive when p lies to the left of the line from a to b, negative to its right.
double GetPointSide(API_Coord a, API_Coord b, API_Coord p);
// Not a number for a line without length.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
// A line within 1e-4 of vertical or horizontal is taken as exactly so.
API_Coord ProjectPointOntoLine(API_Coord p, const API_Sector& line);
// The target, shortened at each end where the other's corresponding end falls inside it.
API_Sector ProjectSegmentOntoLine(const API_Sector& target, const API_Sector& other);
// Moves the line to its left, and returns it too.
API_Sector OffsetLine(API_Sector& line, double distance);

API_Coord RotatePointAround(API_Coord p, API_Coord centre, double angle);
API_Coord RotatePoint(API_Coord p, double angle);
// False, with the centre at (0, 0), for an arc that is as good as straight.
bool ComputeArcCenter(API_Coord p1, API_Coord p2, double angle, API_Coord& centre);

// From 0 to pi, by a cosine cut to six decimals; 0 when a vector is too short to have a direction.
double AngleBetweenVectors(API_Coord a, API_Coord b);

constexpr double kParallelSine = 1e-5;
// Opposite directions count, and a null vector is parallel to everything.
bool AreParallel(API_Coord a, API_Coord b, double largestSine = kParallelSine);

double TruncateTo4Decimals(double x);
