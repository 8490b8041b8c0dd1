// The push machine.
#include "actors/hazards/push_machine.h"

#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"

namespace pv {

// Pushing sets the speed and FixedUpdate moves the head by it during play. SpikePushMachine also
// writes speedPush, to slow and restore it.
void PushMachine::Fields(FieldVisitor& f) {
    f("pushObj", pushObj);
    f("firstSpeed", firstSpeed);
}

void PushMachine::Pushing(bool ON) {
    pushing = ON;
    speedPush = ON ? firstSpeed : 0;
}

void PushMachine::FixedUpdate() {
    if (!hazard::Playing() || !pushing || !pushObj) return;
    Transform& head = pushObj->transform();
    // Checked before the move, so the last step can end slightly past the limit.
    if (head.localPosition().x >= kLimit) return;
    Vec2 d = head.TransformDirection({speedPush * world().time().fixedDeltaTime, 0});
    Vec3 p = head.position();
    head.SetPosition({p.x + d.x, p.y + d.y, p.z});
}

}  // namespace pv
