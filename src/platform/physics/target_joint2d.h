// Target joint: a spring that pulls a point of the body towards a world point, up to a maximum force.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/joint2d.h"

namespace pv {

// On Box2D's mouse joint. The spring's frequency and damping ratio hold whatever the body weighs (the
// stiffness follows its mass). Data fields: those of Joint2D, "anchor" ([x, y] on the body, default the
// origin), "target" ([x, y] in the world), "autoConfigureTarget" (true: the target starts at the anchor's
// world position; setting a target clears it), "maxForce" (1000), "frequency" (5 Hz), "dampingRatio" (1).
class TargetJoint2D : public Joint2D {
public:
    void Fields(FieldVisitor& f) override;

    Vec2 target() const { return target_; }
    void SetTarget(Vec2 worldPoint);
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    bool autoConfigureTarget() const { return autoTarget_; }
    void SetAutoConfigureTarget(bool automatic) { autoTarget_ = automatic; }
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float force);
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* CreateJoint(PhysicsModule& module, b2Body* own) override;

private:
    friend class PhysicsModule;
    void ApplySpring();

    Vec2 anchor_;
    Vec2 target_;
    bool autoTarget_ = true;
    float maxForce_ = 1000.0f;
    float frequency_ = 5.0f;
    float dampingRatio_ = 1.0f;
};

}  // namespace pv
