// The crocodile's cue.
#include "actors/hazards/croc_cue.h"

#include "actors/hazards/croc_controller.h"
#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

// Takes the crocodile one way through waiting, walking and done. Time counts towards the delay
// only during play, and a bite is noticed by polling croc->moving, which the controller clears
// when it touches a dog.
void CrocCue::Fields(FieldVisitor& f) {
    f("croc", croc);
    f("delay", delay);
}

void CrocCue::FixedUpdate() {
    if (!croc || phase_ == Phase::Done) return;
    SkeletonAnimation* rig = croc->crocAnim.Get();
    if (phase_ == Phase::Waiting) {
        if (!hazard::Playing()) return;
        waited_ += world().time().fixedDeltaTime;
        if (waited_ < delay) return;
        croc->StartAttack();
        if (rig) rig->SetAnimation(0, "walk", true);
        phase_ = Phase::Walking;
        return;
    }
    // Tested before the end of the level, so a bite in the same step still gets its eating
    // animation.
    if (!croc->moving) {
        // It reached a dog.
        if (rig) rig->SetAnimation(0, "eat", false);
        croc->EndAttack();
        phase_ = Phase::Done;
    } else if (hazard::Won() || !hazard::Playing()) {
        croc->EndAttack();
        croc->EatDog();
        phase_ = Phase::Done;
    }
}

}  // namespace pv
