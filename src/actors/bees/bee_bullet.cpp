// The stinger shot.
#include "actors/bees/bee_bullet.h"

#include <cmath>

#include "actors/dog/dog_controller.h"
#include "platform/core/world.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

namespace {

// Runs one reusable projectile: StartShoot notes where the target stands and starts Shoot, which
// resets the shot onto its parent, waits, detaches it and lets the joint pull it to that fixed
// point. A flight ends in a collision, through brokeStung and explode, or in Vanish when its
// lifetime runs out. Both endings test and clear the flying flag, so whichever comes first keeps
// the other from acting.
constexpr float kFlightRadius = 0.55f;
constexpr float kBurstRadius = 1.25f;

}  // namespace

void BeeBullet::Fields(FieldVisitor& f) {
    f("explodeAnim", explodeAnim);
    f("speed", speed);
    f("joint", joint);
    f("body", body);
    f("ratio", ratio);
    f("force", force);
    f("layerToHit", layerToHit);
    f("lifeTime", lifeTime);
}

// The parent and scale are captured once, before any shot changes them, because ResetBullet
// restores both for every later shot.
void BeeBullet::Awake() {
    home_ = gameObject()->parent();
    homeScale_ = transform().localScale();
    flying = false;
    ResetBullet();
}

void BeeBullet::ResetBullet() {
    // Reattaching comes first, since the local position, rotation and scale set below are relative
    // to the parent.
    if (home_ && gameObject()->parent() != home_.Get()) transform().SetParent(&home_->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(0);
    transform().SetLocalScale(homeScale_);
    if (explodeAnim) explodeAnim->SetActive(false);
    if (auto* c = GetComponent<CircleCollider2D>()) c->SetRadius(kFlightRadius);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(true);
}

void BeeBullet::StartShoot(Object* targetShot, float timeWait) {
    // A new shot takes the object back from whatever the last one was doing.
    StopAllSequences();
    // The position is copied at the moment of firing, so a target that moves afterwards is not
    // followed. Without a target the shot aims at its own position.
    Vec2 aim = targetShot ? targetShot->transform().position().xy() : transform().position().xy();
    StartSequence(Shoot(aim, timeWait));
}

Task BeeBullet::Shoot(Vec2 aim, float timeWait) {
    aim_ = aim;
    flying = false;
    if (joint) joint->SetMaxForce(0);
    // The previous shot may have ended with its body frozen or out of the simulation, so both are
    // undone here along with any leftover speed.
    if (body) {
        body->SetVelocity({0, 0});
        body->SetSimulated(true);
        body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    }
    ResetBullet();
    // Only half of the given time is spent here: a timeWait of 0.8 launches the shot after 0.4
    // seconds.
    co_await Wait(timeWait * 0.5);
    // Off the bee, so that the bee flying on to its next marker does not carry the shot along.
    if (home_ && home_->parent()) transform().SetParent(&home_->parent()->transform(), true);
    // The stinger points where it flies, whichever way the bee was facing.
    Vec2 heading = aim_ - transform().position().xy();
    // Dropping the signs of x and y removes any mirroring, so the rotation alone decides the
    // heading.
    Vec3 s = transform().localScale();
    transform().SetLocalScale({std::fabs(s.x), std::fabs(s.y), s.z});
    // A heading shorter than 0.0001 units has no usable direction and keeps the old rotation; a
    // heading of (0, -2) gives -90 degrees.
    if (heading.SqrLength() > 1e-8f) transform().SetRotation(std::atan2(heading.y, heading.x) * kRad2Deg);
    flying = true;
    if (joint) {
        joint->SetTarget(aim_);
        // The speed field acts as the joint's greatest pulling force, not as a velocity.
        joint->SetMaxForce(speed);
    }
    Report("bee_shot");
    // A lifetime of zero or less means no timeout, so the shot flies until it hits something or is
    // fired again.
    if (lifeTime <= 0) co_return;
    co_await Wait(lifeTime);
    if (flying) Vanish();
}

// Contacts before launch or after an ending are ignored. A dog is hit first, and then the shot
// bursts whatever it touched.
void BeeBullet::OnCollisionEnter2D(const Collision2D& collision) {
    if (!flying) return;
    Object* other = collision.gameObject;
    if (auto* dog = other ? other->GetComponent<DogController>() : nullptr) {
        Report("bee_shot_stung", other);
        dog->CheckHit();
    }
    Report("bee_shot_broken", other);
    brokeStung();
}

void BeeBullet::brokeStung() {
    if (joint) joint->SetMaxForce(0);
    if (body) body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
    if (explodeAnim) explodeAnim->SetActive(true);
    explode();
    if (explodeAnim)
        if (auto* rig = explodeAnim->GetComponent<SkeletonAnimation>())
            rig->SetAnimation(0, "animation", false);
    flying = false;
    if (auto* c = GetComponent<CircleCollider2D>()) c->SetRadius(kBurstRadius);
    if (body) body->SetSimulated(false);
}

void BeeBullet::explode() {
    int mask = LayerMaskOf(world(), layerToHit);
    Vec2 me = transform().position().xy();
    for (Collider2D* c : OverlapCircleAll(world(), me, ratio, mask)) {
        // The body is looked for on the collider's object and below it, and the shot's own body is
        // skipped so it does not push itself.
        auto* rb = c->gameObject()->GetComponentInChildren<Rigidbody2D>();
        if (!rb || rb == body.Get()) continue;
        // The push is the offset times force, so with force 10 a collider 0.5 to the right gets
        // (5, 0).
        rb->AddForce((c->transform().position().xy() - me) * force);
    }
}

// Ends a flight without a burst: no explosion is shown and nothing nearby is pushed.
void BeeBullet::Vanish() {
    flying = false;
    if (joint) joint->SetMaxForce(0);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
    if (body) body->SetSimulated(false);
    Report("bee_shot_gone");
}

void BeeBullet::Report(const std::string& kind, const Object* other) const {
    Vec2 p = transform().position().xy();
    EventLog::Fields line = {{"at", {EventMm(p.x), EventMm(p.y)}}};
    if (kind == "bee_shot") line["aim"] = {EventMm(aim_.x), EventMm(aim_.y)};
    if (other) line["other"] = other->name;
    world().events().Emit(kind, line);
}

}  // namespace pv
