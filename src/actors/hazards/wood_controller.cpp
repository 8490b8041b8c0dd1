// Wood in lava.
#include "actors/hazards/wood_controller.h"

#include "actors/hazards/hazard_common.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace pv {

void WoodController::Fields(FieldVisitor& f) {
    f("fire", fire);
    f("box", box);
}

void WoodController::Awake() {
    burned = false;
    if (box) box->SetEnabled(true);
    alive = true;
    if (fire) fire->SetActive(false);
}

void WoodController::OnTriggerEnter2D(Collider2D& other) {
    if (!hazard::Playing() || !alive || !other.gameObject()->CompareTag("Lava")) return;
    StartSequence(Burning());
}

Task WoodController::Burning() {
    // The wood is a loose block: its body comes and goes with the level phase, so it is looked up each time.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetMass(5);
    alive = false;
    burned = true;
    if (fire) fire->SetActive(true);
    hazard::Report(*this, "wood_burning");
    co_await Wait(1);
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetMass(10);
    burned = false;
    co_await Wait(1);
    if (box) box->SetEnabled(false);
    if (fire) fire->SetActive(false);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    hazard::Report(*this, "wood_burned_out");
}

}  // namespace pv
