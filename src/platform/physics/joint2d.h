// 2-D joint base: a Box2D joint between the body on this object and another body (or the world).
#pragma once

#include "platform/core/component.h"

class b2Body;
class b2Joint;

namespace pv {

class PhysicsModule;
class Rigidbody2D;

// The joint exists while the component is enabled and both bodies exist; it is made again when a body it
// needs comes back. Data fields: "enableCollision" (false: the two bodies do not collide with each other).
class Joint2D : public Component {
public:
    Joint2D() = default;
    ~Joint2D() override;

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // The body on this object (the joint needs one), or null.
    Rigidbody2D* attachedRigidbody() const;
    b2Joint* box2dJoint() const { return joint_; }

protected:
    // Makes the Box2D joint on `own` (the body on this object); null when it cannot be made yet.
    virtual b2Joint* CreateJoint(PhysicsModule& module, b2Body* own) = 0;
    // Re-creates the joint with the current values (or at the next step).
    void Rebuild();
    PhysicsModule* module() const { return module_; }

private:
    friend class PhysicsModule;

    bool enableCollision_ = false;
    PhysicsModule* module_ = nullptr;
    int slot_ = -1;
    b2Joint* joint_ = nullptr;
    bool dirty_ = false;
};

}  // namespace pv
