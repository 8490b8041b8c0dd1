// The crocodile.
#include "actors/hazards/croc_controller.h"

#include <cmath>

#include "actors/dog/dog_controller.h"
#include "actors/hazards/croc_holder.h"
#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

// StartAttack picks the destination and raises moving; FixedUpdate then steers the body there
// until a dog is touched or EndAttack freezes it. The moving flag is shared with CrocCue, which
// takes its clearing during the walk as the sign of a bite.
void CrocController::Fields(FieldVisitor& f) {
    f("crocAnim", crocAnim);
    f("target", target);
    f("body", body);
    f("speedMove", speedMove);
    f("holder", holder);
}

void CrocController::StartAttack() {
    moving = true;
    curSpeed = speedMove;
    // The marker's position is read once, here. With fewer than two markers posNext keeps the
    // value it had.
    if (holder && holder->connectedMarker.size() > 1 && holder->connectedMarker[1])
        posNext = holder->connectedMarker[1]->transform().position();
}

void CrocController::FixedUpdate() {
    if (!hazard::Playing() || hazard::Won() || hazard::Preparing() || !moving) return;
    Vec3 here = transform().position();
    if (body) {
        Vec3 toward = posNext - here;
        float len = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
        // Standing exactly on the goal gives length 0; the guard avoids dividing by it and leaves
        // only the wobble.
        Vec3 unit = len > 0 ? toward * (1 / len) : Vec3{};
        Vec3 wobble = world().random().InsideUnitSphere();
        // The speed is scaled by the step before it becomes a velocity: 100 at a 0.02 s step gives
        // 2, before the wobble.
        float k = curSpeed * world().time().fixedDeltaTime;
        body->SetVelocity({k * (unit.x - wobble.x), k * (unit.y - wobble.y)});
    }
    if (!target) return;
    Vec3 s = transform().localScale();
    float sx = std::fabs(s.x);
    // The sign is put on the absolute width, so repeated steps don't flip the picture back and
    // forth.
    transform().SetLocalScale({here.x >= target->transform().position().x ? -sx : sx, std::fabs(s.y), s.z});
}

void CrocController::OnCollisionEnter2D(const Collision2D& collision) {
    if (hazard::Won() || hazard::Preparing() || !moving || !collision.gameObject) return;
    if (collision.tag() != "Dogs") return;
    moving = false;
    hazard::Report(*this, "croc_bite", collision.gameObject);
    if (auto* dog = collision.gameObject->GetComponentInParent<DogController>()) dog->poiDead();
}

void CrocController::EndAttack() {
    moving = false;
    if (!body) return;
    body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    body->SetSimulated(false);
}

void CrocController::EatDog() {
    if (crocAnim) crocAnim->Reload(crocAnim->skeletonDataAsset, "");
}

}  // namespace pv
