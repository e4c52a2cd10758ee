// The six transform operations, once, for every class that is made of points and normals.
#pragma once

#include "ZV_Vertex3D.hpp"

// Shape says what it holds in one member, Visit(onPoint, onNormal), which hands over each point and each normal.
template <typename Shape, typename Base = ZV_I3DTransformable>
class ZV_Composite3D : public Base {
public:
    using Base::Base;
    using Triple = ZV_I3DTransformable::Triple;

    void Transform(const TransformMatrix& m) override
    {
        Self().Visit(PointMover(m), [&](ZV_Vector3D& facing) { facing.Transform(m); });
    }

    void Translate(double dx, double dy, double dz) override
    {
        Self().Visit(PointMover(MakeTranslation(dx, dy, dz)), [](ZV_Vector3D&) {});
    }

    void RotateX(double angle) override { Transform(MakeRotationX(angle)); }
    void RotateY(double angle) override { Transform(MakeRotationY(angle)); }
    void RotateZ(double angle) override { Transform(MakeRotationZ(angle)); }

    // Normals are not projected: a flattened shape faces up.
    void ProjectToPlane(const Triple& u, const Triple& v, const Triple& origin) override
    {
        Self().Visit([&](ZV_Vertex3D& point) { point.ProjectToPlane(u, v, origin); },
                     [](ZV_Vector3D& facing) {
                         facing.x = facing.y = 0;
                         facing.z = 1;
                     });
    }

private:
    Shape& Self() { return static_cast<Shape&>(*this); }

    // Points are held by value, so the call need not be virtual.
    static auto PointMover(const TransformMatrix& m)
    {
        return [m](ZV_Vertex3D& point) { point.ZV_Vertex3D::Transform(m); };
    }
};
