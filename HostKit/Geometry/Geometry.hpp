// The host's geometry library: plain points, tolerances and plane equations.
#pragma once

#include <cmath>

namespace Geometry {

template <typename Number>
struct Point2 {
    Number x;
    Number y;

    bool operator==(const Point2&) const = default;
};

template <typename Number>
struct Vector3 {
    Number x;
    Number y;
    Number z;
};

struct Real {
    static constexpr double eps = 1e-12;
};

struct SignedAngle {
    static constexpr double eps = 1e-12;
};

} // namespace Geometry

// The points with a x + b y + c z + d = 0; (a, b, c) is the side that the plane faces.
struct PlaneEq {
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;

    PlaneEq() = default;
    PlaneEq(const Geometry::Vector3<double>& normal, const Geometry::Vector3<double>& point)
        : a(normal.x), b(normal.y), c(normal.z), d(-(a * point.x + b * point.y + c * point.z))
    {
    }
};

namespace Geometry {

// Compares the normalised coefficients. A plane without a normal, or with a value that is not a number, equals none.
inline bool ArePlanesEqual(const PlaneEq& first, const PlaneEq& second, double tolerance)
{
    const double firstLength = std::hypot(first.a, first.b, first.c);
    const double secondLength = std::hypot(second.a, second.b, second.c);
    const auto agree = [&](double PlaneEq::*coefficient) {
        return std::abs(first.*coefficient / firstLength - second.*coefficient / secondLength) <= tolerance;
    };
    return agree(&PlaneEq::a) && agree(&PlaneEq::b) && agree(&PlaneEq::c) && agree(&PlaneEq::d);
}

} // namespace Geometry
