// The normal-mode bee.
#include "actors/bees/bee_controller.h"

#include <cmath>

#include "actors/dog/dog_controller.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

namespace {}  // namespace

// Takes a bee through its attack: StartAttack sets its speed and resets it, RunAround moves it out
// sideways, and WaitToAttack then lets it chase. From there FixedUpdate steers it at Target with
// random jitter, while contacts start _bouncBack, which drives it off briefly and picks the
// nearest dog again. _flyingToFirstTarget, _Flying and _bouncing mark these phases and decide
// which code may move the bee. _alive and drowned_ keep a lost bee from starting the chase.
void BeeController::Fields(FieldVisitor& f) {
    BeeBase::Fields(f);
    f("tagDie", tagDie);
    f("tagDrown", tagDrown);
    f("tagHit", tagHit);
    f("specialBee", specialBee);
    f("forceExplode", forceExplode);
    f("force", force);
    f("layerToHit", layerToHit);
    f("bee", bee);
    f("smoke", smoke);
}

bool BeeController::_checkInit(const std::string& tag, const std::string& list) {
    return TagInList(tag, list);
}

// The body may sit on a separate object; without one the bee's own object is used. The result can
// be null, so callers test it.
Rigidbody2D* BeeController::rigidbody() const {
    Object* o = body ? body.Get() : gameObject();
    return o->GetComponent<Rigidbody2D>();
}

CapsuleCollider2D* BeeController::capsule() const {
    return GetComponent<CapsuleCollider2D>();
}

// Leaves the bee frozen and weightless at its parent's origin; RunAround later loosens the freeze
// to rotation only.
void BeeController::ResetPos() {
    BeeBase::ResetPos();
    transform().SetLocalPosition({0, 0, 0});
    _Flying = false;
    if (Rigidbody2D* rb = rigidbody()) {
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        rb->SetGravityScale(0);
    }
    _CheckNearestTarget();
}

void BeeController::StartAttack() {
    BeeBase::StartAttack();
    if (bee) bee->SetActive(true);
    GameController* g = GameController::gcon;
    float base = g ? g->_BeeSpeed : 0;
    LevelContainter* lcon = LevelContainter::lcon;
    if (specialBee) {
        // The parent must change before ResetPos runs, because that places the bee at the local
        // origin of whatever parent it has then.
        if (lcon && !lcon->_beeBox.empty() && lcon->_beeBox[0])
            transform().SetParent(&lcon->_beeBox[0]->transform());
        curSpeed = base * specialFactor_;
    } else {
        curSpeed = _idBee == 1 ? base * firstFactor_ : base;
    }
    ResetPos();
    runLeft = runRight = false;
    RunAround();
}

void BeeController::RunAround() {
    curTime = 0;
    // This is the length of the exit flight, not a delay before it. With an exitStep_ of 0.2, the
    // bee at index 3 takes 0.6 seconds, and FixedUpdate keeps its capsule a trigger for about the
    // first 0.2.
    waitTime = static_cast<float>(_idInBox) * exitStep_;
    if (auto* mesh = gameObject()->GetComponentInChildren<SkeletonAnimation>(true)) mesh->SetSortingOrder(6);
    if (_idBee > 4 && !runLeft) {
        // Two draws give runLeft about half the time, runRight a quarter and neither a quarter.
        // Bees numbered 4 or lower get neither, as StartAttack has cleared both flags.
        runLeft = world().random().Value() > 0.5f;
        if (!runLeft) runRight = world().random().Value() < 0.5f;
    }
    if (Rigidbody2D* rb = rigidbody()) rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    _flyingToFirstTarget = true;
    Vec3 exit{left ? 1.8f : -1.8f, 0, 0};
    // The callback holds a Ref and tests it, so a tween that completes after the bee is gone
    // starts nothing.
    Ref<BeeController> self(this);
    moveId = Tweens(world()).MoveLocal(*gameObject(), exit, waitTime).OnComplete([self] {
        if (self) self->StartSequence(self->WaitToAttack());
    });
}

Task BeeController::WaitToAttack() {
    _flyingToFirstTarget = false;
    co_await Wait(0.01);
    // A bee that died or fell into water during its exit stays out of the attack.
    if (!_alive || drowned_) co_return;
    // From here on the bee's touches arrive as collisions instead of trigger events.
    if (auto* c = capsule()) c->SetTrigger(false);
    _Flying = true;
    // With this setting on, a bounce begun during the exit no longer holds up the chase.
    if (chaseClearsBouncing_) _bouncing = false;
    _alive = true;
}

void BeeController::EndAttack() {
    BeeBase::EndAttack();
    _Flying = false;
    if (Rigidbody2D* rb = rigidbody()) rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

void BeeController::FixedUpdate() {
    GameController* g = GameController::gcon;
    if (!g || !g->playing || (stopsWhenWon_ && g->victory)) return;
    const TimeState& t = world().time();
    if (_flyingToFirstTarget) {
        CapsuleCollider2D* c = capsule();
        if (c && c->isTrigger()) {
            if (curTime < waitTime / 3) {
                curTime += t.deltaTime;
            } else {
                c->SetTrigger(false);
            }
        }
    }
    if (!Target) return;
    Vec3 me = transform().position();
    Vec3 target = Target->transform().position();
    if (_Flying && !_bouncing) {
        Vec3 d = Normalized3(target - me);
        Vec3 j = world().random().InsideUnitSphere();
        // The velocity is replaced on each step, not added to. With curSpeed 100 and a step of
        // 0.02 the factor is 2, and since direction minus jitter is at most 2 long, the bee moves
        // at no more than 4 units per second.
        if (Rigidbody2D* rb = rigidbody())
            rb->SetVelocity(Vec2{d.x - j.x, d.y - j.y} * (curSpeed * t.fixedDeltaTime));
    }
    // Facing is updated during the exit and while bouncing too. The angle is 0 for a target
    // straight to the right and half a turn for one straight to the left.
    transform().SetLocalScale(FacingScale(transform().localScale(), me.x, target.x));
    transform().SetRotation(SignedAngle({-1, 0}, (me - target).xy()));
}

// A bee turned half round to face left would appear upside down, so its y scale is made negative
// there. Taking the absolute value first keeps repeated calls from flipping it back and forth.
Vec3 BeeController::FacingScale(Vec3 s, float beeX, float targetX) const {
    s.y = beeX >= targetX ? -std::fabs(s.y) : std::fabs(s.y);
    return s;
}

// The search begins with start as the best, and only a strictly closer dog replaces it, so a tie
// keeps the current target. Empty entries are skipped, and a null start gives null.
Object* BeeBase::NearestDog(Vec3 from, Object* start) {
    GameController* g = GameController::gcon;
    if (!g || !start) return nullptr;
    Object* nearest = start;
    float best = Vec3::Distance(from, start->transform().position());
    for (auto& d : g->targets) {
        if (!d) continue;
        float dist = Vec3::Distance(from, d->transform().position());
        if (dist < best) {
            best = dist;
            nearest = d.Get();
        }
    }
    return nearest;
}

void BeeController::_CheckNearestTarget() {
    GameController* g = GameController::gcon;
    if (!g || g->targets.empty()) return;
    if (g->targets.size() == 1) {
        Target = g->targets[0];
        return;
    }
    // The current target is the starting candidate, or the first dog if there is none. A null
    // result leaves Target as it was.
    if (Object* nearest = NearestDog(transform().position(), Target ? Target.Get() : g->targets[0].Get()))
        Target = nearest;
}

// Pushes the bee away from a point near its target at a third of its speed, then chooses a target
// again. The point is shifted by h and v so that bees do not all rebound alike.
Task BeeController::_bouncBack() {
    _bouncing = true;
    GameController* g = GameController::gcon;
    float size = g ? g->sizeDog : 1;
    Random& rnd = world().random();
    float h = 0;
    // With sizeDog 1, draws of 15 and 12 take the offset from 0 to 15 and then 27, and the next
    // bounce returns it to 0. Because the bee is pushed away from the shifted point, a large
    // offset to the right drives it mostly left.
    if (runRight) {
        // The bound is tested before the addition, so the offset may pass it once before it falls back.
        if (dirChange > 20 * size)
            dirChange = 0;
        else
            dirChange += rnd.Range(10.0f, 20 * size);
        h = dirChange;
    } else if (runLeft) {
        if (dirChange < -20 * size)
            dirChange = 0;
        else
            dirChange += rnd.Range(-20 * size, -10.0f);
        h = dirChange;
    }
    float v = rnd.Range(-size, size);
    if (Target) {
        Vec3 p = Target->transform().position() + Vec3{h, v, 0};
        Vec3 e = Normalized3(transform().position() - p);
        Vec3 j = rnd.InsideUnitSphere();
        if (Rigidbody2D* rb = rigidbody())
            rb->SetVelocity(Vec2{e.x - j.x, e.y - j.y} * (world().time().fixedDeltaTime * (curSpeed / 3)));
    }
    // While _bouncing is set, FixedUpdate leaves the velocity alone; otherwise the chase would
    // overwrite this push on its next step.
    co_await Wait(0.3);
    _CheckNearestTarget();
    _bouncing = false;
}

bool BeeController::IgnoresContacts() const {
    GameController* g = GameController::gcon;
    return !g || g->victory || g->prepare || !_alive;
}

// The sound plays even when no dog is found. The controller is searched for up through the
// parents, so touching a part of a dog counts.
void BeeController::Sting(Object* touched) {
    svc::PlaySound(world(), "Bee_Attack", 1, 1);
    if (auto* dog = touched ? touched->GetComponentInParent<DogController>() : nullptr) dog->CheckHit();
}

void BeeController::OnCollisionEnter2D(const Collision2D& collision) {
    if (IgnoresContacts()) return;
    const std::string& tag = collision.tag();
    if (!_checkInit(tag, tagHit)) return;
    StartSequence(_bouncBack());
    if (tag == "Dogs") Sting(collision.gameObject);
}

// A bee that stays pressed against something gets no new enter event, so this starts the next
// bounce once the last is over. It does not sting again.
void BeeController::OnCollisionStay2D(const Collision2D& collision) {
    if (IgnoresContacts() || _bouncing) return;
    if (_checkInit(collision.tag(), tagHit)) StartSequence(_bouncBack());
}

void BeeController::OnTriggerEnter2D(Collider2D& other) {
    if (IgnoresContacts()) return;
    Object* o = other.gameObject();
    const std::string& tag = o->tag();
    if (_checkInit(tag, tagHit)) {
        if (_flyingToFirstTarget) {
            _flyingToFirstTarget = false;
            // Completing the exit places the bee at the exit point and starts its wait to attack.
            moveId.Kill(true);
            StartSequence(_bouncBack());
        }
        if (tag == "Dogs") Sting(o);
    }
    // This is tested apart from the hit tags, so one tag can cause both a bounce and a drowning.
    // Drowning takes precedence over dying.
    if (_checkInit(tag, tagDrown)) {
        drowned_ = true;
        // Stopping the tween without completing it keeps WaitToAttack from starting; if that is
        // already waiting, drowned_ makes it give up.
        moveId.Kill(false);
        _Flying = false;
        if (Rigidbody2D* rb = rigidbody()) {
            rb->SetVelocity({0, 0});
            rb->SetGravityScale(1);
        }
    } else if (_checkInit(tag, tagDie)) {
        _dying();
    } else if (tag == "OutSide") {
        // Ends the bounce early, so a chasing bee heads back to its target on the next fixed step.
        _bouncing = false;
    }
}

void BeeController::_dying() {
    // Cleared first, so that later contacts are ignored and a pending WaitToAttack does not revive
    // the bee.
    _alive = false;
    moveId.Kill(false);
    EndAttack();
    if (bee) bee->SetActive(false);
    if (smoke) {
        smoke->SetActive(true);
        if (auto* rig = smoke->GetComponent<SkeletonAnimation>()) rig->SetAnimation(0, "Smoke", false);
    }
    explode();
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
    if (Rigidbody2D* rb = rigidbody()) rb->SetSimulated(false);
}

void BeeController::explode() {
    int mask = LayerMaskOf(world(), layerToHit);
    Vec2 me = transform().position().xy();
    for (Collider2D* c : OverlapCircleAll(world(), me, forceExplode, mask)) {
        // The body is searched for up through the parents, so a collider on a child part pushes
        // the whole object.
        auto* rb = c->gameObject()->GetComponentInParent<Rigidbody2D>();
        if (!rb) continue;
        rb->AddForce((c->transform().position().xy() - me) * force);
    }
}

}  // namespace pv
