// Fixed joint: holds two bodies in their relative pose (a weld).
#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/joint2d.h"

namespace pv {

class Rigidbody2D;

// On Box2D's weld joint, made at the pose the two bodies have when it is created. With no connected body
// the body is held to the world. Data fields: those of Joint2D, "connectedBody" (a body reference or null),
// "anchor" ([x, y] on this body), "frequency" (0: rigid; otherwise a spring of that many hertz) and
// "dampingRatio" (0).
class FixedJoint2D : public Joint2D {
public:
    void Fields(FieldVisitor& f) override;

    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* CreateJoint(PhysicsModule& module, b2Body* own) override;

private:
    Ref<Rigidbody2D> connected_;
    Vec2 anchor_;
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace pv
