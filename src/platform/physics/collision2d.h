// What a collision message carries: the other collider, its body, object and tag, the contact points.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace pv {

class Collider2D;
class Rigidbody2D;
class Object;
class Transform;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // unit, pointing from the other collider towards the receiving one
    float separation = 0;
};

// Seen from the receiving side, with the same naming as the message handlers have always had:
// `collider` is the OTHER object's collider, `otherCollider` the receiver's own. The pointers are valid for
// the duration of the handler; if an earlier handler may have destroyed something, test IsAlive().
struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // the receiving collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null for a body-less collider)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body
    Object* gameObject = nullptr;           // the other collider's object
    Vec2 relativeVelocity;                  // the other body's velocity minus the receiver's
    int contactCount = 0;
    ContactPoint2D contacts[2];

    const std::string& tag() const;  // tag of the other collider's object
    Transform& transform() const;    // transform of the other collider's object
    bool CompareTag(const std::string& t) const { return tag() == t; }
};

}  // namespace pv
