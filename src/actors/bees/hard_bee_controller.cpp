// The king and the red bee.
#include "actors/bees/hard_bee_controller.h"

#include <cmath>

#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace pv {

// Sets the inherited factors and flags at construction and overrides field registration, sprite
// mirroring and the death step; the rest of the chase stays with the base class.
HardBeeController::HardBeeController() {
    specialFactor_ = 1.25f;
    firstFactor_ = 1.15f;
    exitStep_ = 0.1f;
    stopsWhenWon_ = false;
    chaseClearsBouncing_ = false;
}

void HardBeeController::Fields(FieldVisitor& f) {
    BeeBase::Fields(f);
    f("tagDie", tagDie);
    f("tagDrown", tagDrown);
    f("tagHit", tagHit);
    f("specialBee", specialBee);
    f("bee", bee);
}

Vec3 HardBeeController::FacingScale(Vec3 s, float beeX, float targetX) const {
    bool pastTarget = beeX > targetX;
    // Taking fabs first makes the result independent of the current signs: specialBee with scale
    // (1, -1) at x = 5 and a target at 2 gives (1, -1), at 8 it gives (1, 1).
    if (specialBee) return {std::fabs(s.x), pastTarget ? -std::fabs(s.y) : std::fabs(s.y), s.z};
    return {-std::fabs(s.x), pastTarget ? std::fabs(s.y) : -std::fabs(s.y), s.z};
}

void HardBeeController::_dying() {
    _alive = false;
    moveId.Kill(false);
    EndAttack();
    // The large bees have no smoke and push nothing: they are simply gone.
    if (bee) bee->SetActive(false);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
    if (Rigidbody2D* rb = rigidbody()) rb->SetSimulated(false);
}

}  // namespace pv
