// The bomb.
#include "actors/hazards/bomb_controller.h"

#include "actors/dog/dog_controller.h"
#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

// Lets a bomb fall and go off once against a dog. StartFall clears active and gives the object a
// dynamic body; the first contact tagged Dogs during play sets active, swaps the bomb's picture
// for smoke, reports the event and then calls BombDead on the dog.
void BombController::Fields(FieldVisitor& f) {
    f("bombAnim", bombAnim);
    f("exploideAnim", exploideAnim);
}

void BombController::StartFall() {
    active = false;
    auto* rb = GetComponent<Rigidbody2D>();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetMass(5);
    rb->SetAngularDrag(1);
    rb->SetGravityScale(2);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
}

void BombController::OnCollisionEnter2D(const Collision2D& collision) {
    if (!hazard::Playing() || active || !collision.gameObject) return;
    if (collision.tag() != "Dogs") return;
    Object* other = collision.gameObject;
    // Set before the explosion, so a further contact, such as a second dog, is turned away by the
    // test above.
    active = true;
    exploideBomn();
    hazard::Report(*this, "bomb_exploded", other);
    if (auto* dog = other->GetComponent<DogController>()) dog->BombDead();
}

void BombController::exploideBomn() {
    if (bombAnim) bombAnim->SetActive(false);
    if (exploideAnim) {
        exploideAnim->gameObject()->SetActive(true);
        exploideAnim->SetAnimation(0, "Smoke", false);
    }
    // Without a body the bomb stops falling, and as a trigger its circle no longer pushes what
    // touches it.
    if (auto* rb = GetComponent<Rigidbody2D>()) world().DestroyImmediate(rb);
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetTrigger(true);
}

}  // namespace pv
