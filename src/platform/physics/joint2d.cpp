// Joint2D: registration with the physics module.
#include "platform/physics/joint2d.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"

namespace pv {

// Registers the component with the physics module while it is enabled and leaves building,
// destroying and retrying the Box2D joint to that module. The module sets module_ when it accepts
// the joint, so with no module present, disabling and rebuilding do nothing.
Joint2D::~Joint2D() = default;

void Joint2D::Fields(FieldVisitor& f) {
    f("enableCollision", enableCollision_);
}

void Joint2D::OnEnable() {
    auto* module = world().GetModule<PhysicsModule>();
    if (!module) {
        LogWarn(Format("'{}': a joint needs the physics module", gameObject()->Path()));
        return;
    }
    module->AddJoint(this);
}

void Joint2D::OnDisable() {
    if (module_) module_->RemoveJoint(this);
}

void Joint2D::SetEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    Rebuild();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return gameObject()->GetComponent<Rigidbody2D>();
}

void Joint2D::Rebuild() {
    if (module_) module_->BuildJoint(this);
}

}  // namespace pv
