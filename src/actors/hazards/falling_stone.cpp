// The crumbling stone.
#include "actors/hazards/falling_stone.h"

#include "actors/hazards/hazard_common.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

// Both contact callbacks lead to Touched, which starts Crumble at the first touch during play. The
// stone still holds for 2 seconds, 0.5 before the animation and 1.5 after it starts, and then its
// collider becomes a trigger.
void FallingStone::Fields(FieldVisitor& f) {
    f("skel", skel);
    f("box", box);
}

void FallingStone::OnCollisionEnter2D(const Collision2D& collision) {
    Touched(collision);
}

// Something already resting on the stone when play starts counts as its first touch.
void FallingStone::OnCollisionStay2D(const Collision2D& collision) {
    Touched(collision);
}

void FallingStone::Touched(const Collision2D& collision) {
    if (!hazard::Playing() || actived) return;
    // Set before the sequence starts, because stay callbacks keep coming and would start it again.
    actived = true;
    hazard::Report(*this, "stone_touched", collision.gameObject);
    StartSequence(Crumble());
}

Task FallingStone::Crumble() {
    co_await Wait(0.5);
    if (skel) skel->SetAnimation(0, "animation", false);
    hazard::Report(*this, "stone_crumbling");
    co_await Wait(1.5);
    if (box) box->SetTrigger(true);
    hazard::Report(*this, "stone_crumbled");
}

}  // namespace pv
