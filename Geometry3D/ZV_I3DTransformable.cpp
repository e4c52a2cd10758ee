/*
 * Builds the translation and rotation matrices for row vectors.
 */
#include "ZV_I3DTransformable.hpp"

namespace {

// Turns axis `from` towards axis `to`.
TransformMatrix MakeRotation(size_t from, size_t to, double angle)
{
    // Starts from the identity. A quarter turn about Z sets m[1] to 1 and m[4] to -1, which takes
    // (1, 0, 0) to (0, 1, 0).
    TransformMatrix m = MakeTranslation(0, 0, 0);
    m[4 * from + from] = m[4 * to + to] = std::cos(angle);
    m[4 * from + to] = std::sin(angle);
    m[4 * to + from] = -m[4 * from + to];
    return m;
}

} // namespace

TransformMatrix MakeTranslation(double dx, double dy, double dz)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, dx, dy, dz, 1};
}

TransformMatrix MakeRotationX(double angle)
{
    return MakeRotation(1, 2, angle);
}

TransformMatrix MakeRotationY(double angle)
{
    return MakeRotation(2, 0, angle);
}

TransformMatrix MakeRotationZ(double angle)
{
    return MakeRotation(0, 1, angle);
}
