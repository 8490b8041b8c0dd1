// The shooting bee.
#include "actors/bees/green_bee.h"

#include <cmath>

#include "actors/bees/bee_bullet.h"
#include "actors/dog/dog_controller.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

namespace {

// Flies a bee along a path of markers, shooting at a dog from the markers it reaches, and turns it
// into a chasing, stinging body once its three shots are spent. StartAttack loads the shots and
// aims at the second marker; FixedUpdate moves the bee and starts ShotDog on arrival. ShotDog
// lowers flying for its pause and, with no shots left, calls StartCloseAttack. That adds the rigid
// body and raises attacking, on which the chase and the collision callbacks depend.
constexpr float kShotWait = 0.235f;
constexpr double kShotPause = 0.47;

// The bee stands on a marker when it is there up to float noise: positions go through the parents'
// transforms, so a bee moved exactly onto a marker may read back a few ulps off it.
bool SamePlace(Vec3 a, Vec3 b) {
    return (a - b).Length() < 1e-4f;
}

// Returns the goal itself once it is within one step, so the bee lands on the marker without
// overshooting. With maxStep 0.5, a goal 10 units off is approached by 0.5, one 0.3 units off is
// reached.
Vec3 Toward(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float l = d.Length();
    if (l <= maxStep || l == 0) return to;
    return from + d * (maxStep / l);
}

const std::vector<Ref<Object>>* Markers() {
    return LevelContainter::lcon ? &LevelContainter::lcon->posMoveBee : nullptr;
}

// A missing marker reads as the origin, which looks like a real place, so StartAttack tests the
// marker before asking.
Vec3 MarkerAt(size_t i) {
    const auto* m = Markers();
    return m && i < m->size() && (*m)[i] ? (*m)[i]->transform().position() : Vec3{};
}

}  // namespace

void GreenBee::Fields(FieldVisitor& f) {
    f("stung", stung);
    f("greenAnim", greenAnim);
    f("bodyCol", bodyCol);
    f("tagHit", tagHit);
    f("speedMove", speedMove);
}

Rigidbody2D* GreenBee::rigidbody() const {
    return body ? body->GetComponent<Rigidbody2D>() : nullptr;
}

void GreenBee::StartAttack() {
    BeeBase::StartAttack();
    stungleft = 3;
    CheckTarget();
    flying = true;
    LevelContainter* lcon = LevelContainter::lcon;
    if (lcon && !lcon->_beeBox.empty() && lcon->_beeBox[0])
        transform().SetParent(&lcon->_beeBox[0]->transform(), true);
    GameController* g = GameController::gcon;
    // This speed serves the close attack and its retreats; flight along the path uses speedMove.
    curSpeed = (g ? g->_BeeSpeed : 0) * 1.25f;
    if (greenAnim) greenAnim->SetMaskInteraction(SpriteMaskInteraction::None);
    const auto* m = Markers();
    // A path of one marker or none leaves the bee shooting where it is.
    posNext = m && m->size() > 1 && (*m)[1] ? MarkerAt(1) : transform().position();
}

void GreenBee::EndAttack() {
    BeeBase::EndAttack();
    attacking = false;
    if (Rigidbody2D* rb = rigidbody()) {
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        rb->SetSimulated(false);
    }
}

void GreenBee::FixedUpdate() {
    GameController* g = GameController::gcon;
    if (!g || !g->playing || g->victory || g->prepare) return;
    float dt = world().time().fixedDeltaTime;
    Vec3 me = transform().position();
    if (flying) {
        if (SamePlace(me, posNext)) {
            StartSequence(ShotDog());
            const auto* m = Markers();
            size_t n = m ? m->size() : 0;
            // Finds the marker just reached and aims at the one after it. The last marker has no
            // successor, so posNext stays and the bee goes on shooting there. With five markers it
            // shoots at indices 1, 2 and 3 and starts the close attack at 4; with two it does all
            // of this at index 1.
            for (size_t i = 1; i + 1 < n; ++i) {
                if (!(*m)[i] || !SamePlace(MarkerAt(i), posNext)) continue;
                posNext = MarkerAt(i + 1);
                return;
            }
        }
        transform().SetPosition(Toward(me, posNext, speedMove * dt));
        if (target) Face(false);
    }
    if (attacking && !bouncing && target) {
        Vec3 d = Normalized3(target->transform().position() - transform().position());
        Vec3 j = world().random().InsideUnitSphere();
        // The jitter is nearly as strong as the direction. With curSpeed 500 and a step of 0.02
        // the factor is 10, so d (1, 0) and j (0.5, -0.2) give a velocity of (5, 2). A different
        // physics step changes the speed.
        if (Rigidbody2D* rb = rigidbody()) rb->SetVelocity(Vec2{d.x - j.x, d.y - j.y} * (curSpeed * dt));
        Vec3 s = transform().localScale();
        bool past = transform().position().x >= target->transform().position().x;
        transform().SetLocalScale({past ? -std::fabs(s.x) : std::fabs(s.x), std::fabs(s.y), s.z});
    }
}

void GreenBee::Face(bool upright) {
    if (!target) return;
    Vec3 s = transform().localScale();
    bool past = transform().position().x > target->transform().position().x;
    transform().SetLocalScale({past ? -std::fabs(s.x) : std::fabs(s.x), upright ? std::fabs(s.y) : s.y, 1});
}

void GreenBee::SetAnimation(const std::string& name) {
    if (greenAnim) greenAnim->Reload(greenAnim->skeletonDataAsset, name);
}

Task GreenBee::ShotDog() {
    CheckTarget();
    flying = false;
    SetAnimation("idle 2");
    if (stungleft > 0) {
        if (stung) stung->SetActive(true);
        --stungleft;
        Face(true);
        if (auto* shot = stung ? stung->GetComponent<BeeBullet>() : nullptr)
            shot->StartShoot(target.Get(), kShotWait);
        // While flying is false, FixedUpdate neither moves the bee along the path nor starts
        // another shot.
        co_await Wait(kShotPause);
        SetAnimation("idle 1");
        flying = true;
    } else {
        if (stung) stung->SetActive(false);
        StartCloseAttack();
    }
    if (greenAnim) greenAnim->SetSortingOrder(5);
}

void GreenBee::StartCloseAttack() {
    flying = false;
    if (bodyCol) bodyCol->SetTrigger(false);
    auto* rb = gameObject()->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    // From here rigidbody() finds the new body; with body unset, the chase and retreat would skip
    // their velocity writes.
    body = gameObject();
    transform().SetLocalRotation(0);
    attacking = true;
    Vec3 p = transform().position();
    world().events().Emit("bee_close_attack",
                          {{"object", gameObject()->name}, {"at", {EventMm(p.x), EventMm(p.y)}}});
}

void GreenBee::CheckTarget() {
    GameController* g = GameController::gcon;
    if (!g || g->targets.empty()) return;
    if (g->targets.size() == 1) {
        target = g->targets[0];
        return;
    }
    // Starting from the present target keeps it on a tie, so the bee does not waver between two
    // dogs equally near. The random draw only serves a bee without a target.
    Object* start = target ? target.Get()
                           : g->targets[world().random().Range(0, static_cast<int>(g->targets.size()))].Get();
    if (Object* nearest = NearestDog(transform().position(), start)) target = nearest;
}

Task GreenBee::_bouncBack() {
    // Stops the chase in FixedUpdate from overwriting the retreat velocity, which runs away from
    // the dog at half speed for 0.3 seconds.
    bouncing = true;
    if (target) {
        Vec3 e = Normalized3(transform().position() - target->transform().position());
        Vec3 j = world().random().InsideUnitSphere();
        if (Rigidbody2D* rb = rigidbody())
            rb->SetVelocity(Vec2{e.x - j.x, e.y - j.y} * (world().time().fixedDeltaTime * (curSpeed * 0.5f)));
    }
    co_await Wait(0.3);
    CheckTarget();
    bouncing = false;
}

bool GreenBee::IgnoresContacts() const {
    GameController* g = GameController::gcon;
    return !g || g->victory || g->prepare || !attacking;
}

void GreenBee::OnCollisionEnter2D(const Collision2D& collision) {
    if (IgnoresContacts()) return;
    const std::string& tag = collision.tag();
    if (!TagInList(tag, tagHit)) return;
    // A new contact starts a retreat even during another one, while a lasting contact waits until
    // bouncing is cleared and does not sting.
    StartSequence(_bouncBack());
    if (tag != "Dogs") return;
    svc::PlaySound(world(), "Bee_Attack", 1, 1);
    Object* o = collision.gameObject;
    if (auto* dog = o ? o->GetComponentInParent<DogController>() : nullptr) dog->CheckHit();
}

void GreenBee::OnCollisionStay2D(const Collision2D& collision) {
    if (IgnoresContacts() || bouncing) return;
    if (TagInList(collision.tag(), tagHit)) StartSequence(_bouncBack());
}

}  // namespace pv
