// TargetJoint2D on b2MouseJoint: made at the anchor, then pointed at the target.
#include "platform/physics/target_joint2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_module.h"

namespace pv {

// Springs a point of the body towards a world point through a Box2D mouse joint. Each setter that
// checks its input stores the accepted value first and then brings a live joint up to date, so
// values set before a joint exists wait in the members for CreateJoint. Fields hands those members
// straight to the visitor, past the setters' checks, which is why CreateJoint checks them again
// before it builds the joint.
void TargetJoint2D::Fields(FieldVisitor& f) {
    Joint2D::Fields(f);
    f("anchor", anchor_);
    f("target", target_);
    f("autoConfigureTarget", autoTarget_);
    f("maxForce", maxForce_);
    f("frequency", frequency_);
    f("dampingRatio", dampingRatio_);
}

namespace {
// NaN and infinity give the fallback, a negative gives 0. The setters pass the current value as
// fallback, so a bad argument leaves the setting as it was.
float NonNegative(float v, float fallback) {
    return std::isfinite(v) ? std::max(v, 0.0f) : fallback;
}
// The downcast holds because CreateJoint makes nothing but mouse joints.
b2MouseJoint* Mouse(b2Joint* j) {
    return static_cast<b2MouseJoint*>(j);
}
}  // namespace

void TargetJoint2D::SetTarget(Vec2 worldPoint) {
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) return;
    target_ = worldPoint;
    // Without this, CreateJoint would replace the chosen target with the anchor's position.
    autoTarget_ = false;
    if (box2dJoint()) Mouse(box2dJoint())->SetTarget(b2Vec2(worldPoint.x, worldPoint.y));
}

void TargetJoint2D::SetAnchor(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    anchor_ = local;
    // A mouse joint fixes its body anchor when it is constructed, so a new anchor needs a new
    // joint.
    Rebuild();
}

void TargetJoint2D::SetMaxForce(float force) {
    maxForce_ = NonNegative(force, maxForce_);
    if (box2dJoint()) Mouse(box2dJoint())->SetMaxForce(maxForce_);
}

void TargetJoint2D::SetFrequency(float hertz) {
    frequency_ = NonNegative(hertz, frequency_);
    ApplySpring();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = NonNegative(ratio, dampingRatio_);
    ApplySpring();
}

void TargetJoint2D::ApplySpring() {
    b2Joint* j = box2dJoint();
    if (!j) return;
    float stiffness = 0, damping = 0;
    // Stiffness depends on mass as well as frequency: for a mass of 1 at 5 Hz and ratio 1 it is
    // about 987, with damping about 63.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    Mouse(j)->SetStiffness(std::isfinite(stiffness) ? stiffness : 0.0f);
    Mouse(j)->SetDamping(std::isfinite(damping) ? damping : 0.0f);
}

b2Joint* TargetJoint2D::CreateJoint(PhysicsModule& module, b2Body* own) {
    maxForce_ = NonNegative(maxForce_, 1000.0f);
    frequency_ = NonNegative(frequency_, 5.0f);
    dampingRatio_ = NonNegative(dampingRatio_, 1.0f);
    if (!std::isfinite(anchor_.x) || !std::isfinite(anchor_.y)) anchor_ = {};
    b2Vec2 anchorWorld = own->GetWorldPoint(b2Vec2(anchor_.x, anchor_.y));
    b2MouseJointDef def;
    def.bodyA = module.groundBody();
    def.bodyB = own;
    def.target = anchorWorld;  // becomes the anchor on the body
    def.maxForce = maxForce_;
    def.collideConnected = enableCollision();
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, def.bodyA, def.bodyB);
    if (!std::isfinite(def.stiffness)) def.stiffness = 0;
    if (!std::isfinite(def.damping)) def.damping = 0;
    auto* joint = static_cast<b2MouseJoint*>(module.box2d().CreateJoint(&def));
    // An automatic or non-finite target becomes the anchor's present position, so the spring
    // starts at rest.
    if (autoTarget_ || !std::isfinite(target_.x) || !std::isfinite(target_.y))
        target_ = {anchorWorld.x, anchorWorld.y};
    // Moved only after creation: with the real target in the definition, the joint would hold the
    // body at that point instead of at the anchor.
    joint->SetTarget(b2Vec2(target_.x, target_.y));
    return joint;
}

}  // namespace pv
