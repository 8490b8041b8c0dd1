// FixedJoint2D on b2WeldJoint, made at the bodies' present relative pose.
#include "platform/physics/fixed_joint2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_module.h"

namespace pv {

void FixedJoint2D::Fields(FieldVisitor& f) {
    Joint2D::Fields(f);
    f("connectedBody", connected_);
    f("anchor", anchor_);
    f("frequency", frequency_);
    f("dampingRatio", dampingRatio_);
}

void FixedJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_.Reset(body);
    Rebuild();
}

void FixedJoint2D::SetAnchor(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    anchor_ = local;
    Rebuild();
}

void FixedJoint2D::SetFrequency(float hertz) {
    if (!std::isfinite(hertz)) return;
    frequency_ = std::max(hertz, 0.0f);
    Rebuild();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
    if (!std::isfinite(ratio)) return;
    dampingRatio_ = std::max(ratio, 0.0f);
    Rebuild();
}

b2Joint* FixedJoint2D::CreateJoint(PhysicsModule& module, b2Body* own) {
    // The ground body stands in when no body was ever connected, which pins this one to the world.
    b2Body* other = module.groundBody();
    if (Rigidbody2D* rb = connected_.Get()) {
        other = rb->box2dBody();
        if (!other) return nullptr;  // made when that body exists
    } else if (connected_.Unchecked()) {
        return nullptr;  // the connected body was destroyed: nothing to hold on to
    }
    // Box2D asserts that a joint's two bodies differ.
    if (other == own) return nullptr;
    // Fields writes the anchor without the setter's finite check.
    if (!std::isfinite(anchor_.x) || !std::isfinite(anchor_.y)) anchor_ = {};
    b2WeldJointDef def;
    // Records the current angle difference as the rest pose: own at 10 degrees and other at 40
    // keeps 30.
    def.Initialize(own, other, own->GetWorldPoint(b2Vec2(anchor_.x, anchor_.y)));
    def.collideConnected = enableCollision();
    // Stiffness left at 0 makes the weld rigid; a frequency softens only its rotation, not the
    // anchor point.
    if (frequency_ > 0 && std::isfinite(frequency_)) {
        b2AngularStiffness(def.stiffness, def.damping, frequency_, std::max(dampingRatio_, 0.0f), own, other);
        // An overflowing stiffness falls back to 0, the rigid weld.
        if (!std::isfinite(def.stiffness)) def.stiffness = 0;
        if (!std::isfinite(def.damping)) def.damping = 0;
    }
    return module.box2d().CreateJoint(&def);
}

}  // namespace pv
