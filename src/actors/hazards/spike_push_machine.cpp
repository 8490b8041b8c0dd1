// The spiked head's line sensor.
#include "actors/hazards/spike_push_machine.h"

#include "actors/hazards/hazard_common.h"
#include "actors/hazards/push_machine.h"
#include "platform/physics/collider2d.h"

namespace pv {

namespace {

bool IsLine(Collider2D& c) {
    const Object* o = c.gameObject();
    return o->CompareTag("Drawing") || o->CompareTag("OnDraw");
}

}  // namespace

void SpikePushMachine::OnTriggerEnter2D(Collider2D& other) {
    OnTriggerStay2D(other);
}

void SpikePushMachine::OnTriggerStay2D(Collider2D& other) {
    if (!hazard::Playing() || !parent || !IsLine(other)) return;
    parent->speedPush = parent->firstSpeed / 10;
}

// Only the line leaving restores the speed: a bee or block passing through the spike never slowed it.
void SpikePushMachine::OnTriggerExit2D(Collider2D& other) {
    if (!hazard::Playing() || !parent || !IsLine(other)) return;
    parent->speedPush = parent->firstSpeed;
}

}  // namespace pv
