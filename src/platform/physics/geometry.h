// Pose and affine helpers shared by the physics components (transform <-> Box2D body space).
#pragma once

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_types.h"

namespace pv {

struct Pose {
    Vec2 position;
    float angleDegrees = 0;
};

inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

inline Pose WorldPose(const Transform& t) {
    return {t.position().xy(), t.rotation()};
}

// The object's full local-to-world map, scale and all.
inline Affine2 LocalToWorld(const Transform& t) {
    Vec2 o = t.TransformPoint({0, 0});
    Vec2 x = t.TransformPoint({1, 0}) - o;
    Vec2 y = t.TransformPoint({0, 1}) - o;
    return {x.x, y.x, x.y, y.y, o.x, o.y};
}

// outer after inner.
inline Affine2 Compose(const Affine2& o, const Affine2& i) {
    return {o.a * i.a + o.b * i.c, o.a * i.b + o.b * i.d,          o.c * i.a + o.d * i.c,
            o.c * i.b + o.d * i.d, o.a * i.tx + o.b * i.ty + o.tx, o.c * i.tx + o.d * i.ty + o.ty};
}

// World to the frame of a body at `pose` (rotation and translation only).
inline Affine2 RigidInverse(const Pose& pose) {
    float r = pose.angleDegrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    Vec2 p = pose.position;
    return {c, s, -s, c, -(c * p.x + s * p.y), -(-s * p.x + c * p.y)};
}

// A degenerate (zero-scale) map inverts to all zeros, which collapses points instead of making NaNs.
inline Affine2 Inverse(const Affine2& m) {
    float det = m.a * m.d - m.b * m.c;
    if (!(std::fabs(det) > 1e-12f)) return {0, 0, 0, 0, 0, 0};
    float k = 1.0f / det;
    Affine2 r{m.d * k, -m.b * k, -m.c * k, m.a * k, 0, 0};
    r.tx = -(r.a * m.tx + r.b * m.ty);
    r.ty = -(r.c * m.tx + r.d * m.ty);
    return r;
}

inline bool NearlyEqual(const Affine2& x, const Affine2& y) {
    auto near = [](float p, float q) {
        return std::fabs(p - q) <= 1e-5f * (1.0f + std::fabs(p) + std::fabs(q));
    };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
           near(x.ty, y.ty);
}

inline b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace pv
