// The hard-mode bee.
#include "actors/bees/bee_controller2.h"

#include <cmath>

#include "actors/dog/dog_controller.h"
#include "drawing/drawing_manager.h"
#include "level/game_controller.h"
#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

namespace {

// Steers a bee by moving the pull point of a target joint, and breaks off into a short retreat
// when it hits something listed in tagHit. Start deals the roles, StartAttack resets the bee and
// starts RunAround, and once that raises _Flying, Update sets the pull point and turns the bee.
// The collision callbacks switch the joint off and start _bouncBack2, which switches it on again
// at its end. currentColi, prevPosition and foundOrientation carry what was learned from one
// contact to the next.
bool IsLineTag(const std::string& tag) {
    return tag == "OnDraw" || tag == "Darwing";
}

int Flipped(int orientation) {
    return orientation == 1 ? 2 : 1;
}

bool SpriteFlipX(Object* o) {
    auto* sr = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return sr && sr->flipX;
}

// The first drawn line object, if the level has one and it still exists.
Object* FirstLine() {
    GameController* g = GameController::gcon;
    if (!g || g->DrewLines.empty()) return nullptr;
    return g->DrewLines.front().Get();
}

}  // namespace

void BeeController2::Fields(FieldVisitor& f) {
    BeeBase::Fields(f);
    f("targetJoint", targetJoint);
    f("tagDie", tagDie);
    f("tagDrown", tagDrown);
    f("tagHit", tagHit);
    f("forceExplode", forceExplode);
    f("force", force);
    f("layerToHit", layerToHit);
    f("bee", bee);
    f("smoke", smoke);
}

Rigidbody2D* BeeController2::rigidbody() const {
    Object* o = body ? body.Get() : gameObject();
    return o->GetComponent<Rigidbody2D>();
}

Vec2 BeeController2::PullPoint() const {
    return targetJoint ? targetJoint->target() : Vec2{};
}

TargetJoint2D* BeeController2::LineJoint() const {
    Object* line = FirstLine();
    return line ? line->GetComponent<TargetJoint2D>() : nullptr;
}

void BeeController2::ResetPos() {
    BeeBase::ResetPos();
    transform().SetLocalPosition({0, 0, 0});
    _Flying = false;
    if (Rigidbody2D* rb = rigidbody()) {
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        rb->SetGravityScale(0);
    }
    _CheckNearestTarget();
}

void BeeController2::_CheckNearestTarget() {
    GameController* g = GameController::gcon;
    if (!g || g->targets.empty()) return;
    if (g->targets.size() == 1) {
        Target = g->targets[0];
        if (Target && targetJoint) targetJoint->SetTarget(Target->transform().position().xy());
        return;
    }
    // The dog is drawn at random, so the bees of one hive spread over the dogs; the pull point follows
    // in the frame step.
    Target = g->targets[world().random().Range(0, static_cast<int>(g->targets.size()))];
}

void BeeController2::StartAttack() {
    BeeBase::StartAttack();
    // The roles last two seconds of real time, whatever the level does meanwhile.
    Ref<BeeController2> self(this);
    Invoke(
        [self] {
            if (!self) return;
            self->isException = false;
            self->isLineAttack = false;
        },
        2.0, true);
    // Bees 5 and 6 sidestep at drawn lines in a fixed direction, 1 and 2 respectively; other bees
    // draw one at each such contact.
    if (_idBee == 5) isConstOrien = true, constOrrien = 1;
    if (_idBee == 6) isConstOrien = true, constOrrien = 2;
    Rigidbody2D* rb = rigidbody();
    // The upper end is exclusive, so the mass is a whole number from 2 to 9 until a collision
    // replaces it.
    if (rb) rb->SetMass(static_cast<float>(world().random().Range(2, 10)));
    if (bee) bee->SetActive(true);
    if (rb) rb->SetSimulated(true);
    // This must come before RunAround: it freezes the body and lowers _Flying, and either would
    // undo the exit if done later.
    ResetPos();
    StartSequence(RunAround());
}

void BeeController2::Start() {
    Random& rnd = world().random();
    orrientation = rnd.Range(1, 3);
    if (_idBee == 1)
        isException = true;
    else if (_idBee == 3 && !isException)
        isLineAttack = true;
    Object* hive = gameObject()->parent();
    left = !SpriteFlipX(hive);
    Vec3 s = transform().localScale();
    transform().SetLocalScale({left ? -std::fabs(s.x) : std::fabs(s.x), std::fabs(s.y), s.z});
    _CheckNearestTarget();
}

Task BeeController2::RunAround() {
    Random& rnd = world().random();
    Object* hive = gameObject()->parent();
    float z = hive ? std::fmod(hive->transform().rotation(), 360.0f) : 0;
    // fmod keeps the sign of its input, so a hive at -180 degrees gives -180; adding 360 makes it
    // 180, which the upside-down test below recognises.
    if (z < 0) z += 360;
    bool upsideDown = std::fabs(z - 180) < 0.01f;
    bool plus = (left && !upsideDown) || (!left && upsideDown);
    float h = rnd.Range(1.0f, 2.0f) * (plus ? 1.0f : -1.0f);
    float v = rnd.Range(-1.0f, 1.0f);
    if (auto* mesh = gameObject()->GetComponentInChildren<SkeletonAnimation>(true)) mesh->SetSortingOrder(6);
    if (Rigidbody2D* rb = rigidbody()) rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    // The pull point first goes 1 to 2 units sideways out of the hive. A left bee in an upright
    // hive gets a positive h; a half turn of the hive flips the sign.
    if (targetJoint) targetJoint->SetTarget(transform().position().xy() + Vec2{h, v});
    // _Flying is still false here, so Update cannot replace the exit point before the bee has had
    // 0.3 seconds to follow it.
    co_await Wait(0.3);
    _Flying = true;
    _alive = true;
}

void BeeController2::EndAttack() {
    BeeBase::EndAttack();
    _Flying = false;
    if (Rigidbody2D* rb = rigidbody()) rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

void BeeController2::Update() {
    GameController* g = GameController::gcon;
    if (!g || !g->playing || !_alive || !_Flying || !targetJoint) return;
    if (isException) {
        auto* dm = DrawingManager::instance;
        if (dm && !dm->newVerticies.empty()) targetJoint->SetTarget(dm->newVerticies.front());
    } else if (isLineAttack) {
        Object* line = FirstLine();
        auto* outline = line ? line->GetComponent<PolygonCollider2D>() : nullptr;
        if (outline && !outline->points().empty()) {
            const std::vector<Vec2>& pts = outline->points();
            // A point a quarter of the way through the outline's list: 40 points give index 10,
            // fewer than four give index 0.
            targetJoint->SetTarget(pts[pts.size() / 4]);
        }
    } else {
        // The retreat has the joint switched off; returning here also leaves the bee's facing
        // alone until it is back on.
        if (!targetJoint->enabled()) return;
        if (Target) targetJoint->SetTarget(Target->transform().position().xy() + Vec2{0, 1});
    }
    Vec2 me = transform().position().xy();
    Vec2 pull = targetJoint->target();
    // Unchanged values are not written again: a written transform moves the body and its collider.
    Vec3 scale{0.215f, me.x > pull.x ? -0.215f : 0.215f, 0.175f};
    if (!(transform().localScale() == scale)) transform().SetLocalScale(scale);
    // Right of the pull point this is a half turn, which alone would leave the bee upside down.
    // The negative y scale chosen above rights it: me (3, 0) and pull (0, 0) give 180 degrees and
    // y scale -0.215.
    float angle = SignedAngle({-1, 0}, me - pull);
    if (std::fabs(transform().rotation() - angle) > 1e-3f) transform().SetRotation(angle);
}

bool BeeController2::IgnoresContacts() const {
    GameController* g = GameController::gcon;
    return !g || g->victory || g->prepare || !_alive;
}

void BeeController2::Sting(Object* touched) {
    svc::PlaySound(world(), "Bee_Attack", 1, 1);
    if (auto* dog = touched ? touched->GetComponentInParent<DogController>() : nullptr) dog->CheckHit();
}

void BeeController2::OnCollisionEnter2D(const Collision2D& collision) {
    // The weight and the sidestep direction are updated before IgnoresContacts is asked, so they
    // change even on contacts that start no retreat.
    const std::string& t = collision.tag();
    // A bee that has hit something turns heavy or takes a fresh weight, whatever it hit.
    bool heavy = isException || _idBee == 5 || _idBee == 6;
    if (Rigidbody2D* rb = rigidbody())
        rb->SetMass(heavy ? 50.0f : static_cast<float>(world().random().Range(5, 11)));
    if (targetJoint) targetJoint->SetMaxForce(heavy ? 200.0f : 150.0f);
    if (t != currentColi) foundOrientation = false;
    if (!IsLineTag(t) && !foundOrientation) {
        Vec2 me = transform().position().xy();
        // Learning takes two contacts, and a zero prevPosition means the first is still to come.
        // Say direction 1 meets a wall 4 units from the pull point: it becomes 2. If the next
        // contact is 5 units away it turns back to 1, at 3 units it stays 2, and the result holds
        // until the tag changes.
        if (prevPosition.SqrLength() < 1e-10f) {
            prevPosition = me;
            orrientation = Flipped(orrientation);
        } else {
            Vec2 pull = PullPoint();
            // The last sidestep took the bee farther from where it wants to be: the other way helps.
            if ((prevPosition - pull).Length() < (me - pull).Length()) orrientation = Flipped(orrientation);
            prevPosition = {};
            foundOrientation = true;
        }
    }
    if (IsLineTag(t)) orrientation = isConstOrien ? constOrrien : world().random().Range(1, 3);
    if (t != currentColi && IsLineTag(currentColi) && !TagInList(t, tagHit)) {
        currentColi = t;
        return;
    }
    currentColi = t;
    // currentColi is stored before this return, so OnCollisionStay2D compares with the newest tag
    // even when no retreat follows.
    if (IgnoresContacts() || !TagInList(t, tagHit)) return;
    if (targetJoint) targetJoint->SetEnabled(false);
    StartSequence(_bouncBack2(1, 2));
    if (t == "Dogs") Sting(collision.gameObject);
}

void BeeController2::OnCollisionStay2D(const Collision2D& collision) {
    if (IgnoresContacts()) return;
    const std::string& t = collision.tag();
    // The tag last entered was handled on entry; this covers an older contact still touching under
    // another tag, without a sting.
    if (t != currentColi && TagInList(t, tagHit)) StartSequence(_bouncBack2(1, 2));
}

void BeeController2::OnTriggerEnter2D(Collider2D& other) {
    if (IgnoresContacts()) return;
    const std::string& t = other.gameObject()->tag();
    if (TagInList(t, tagDrown)) {
        _Flying = false;
        if (Rigidbody2D* rb = rigidbody()) {
            rb->SetVelocity({0, 0});
            rb->SetGravityScale(1);
        }
    } else if (TagInList(t, tagDie)) {
        _dying();
    }
}

float BeeController2::RetreatAngle(Vec2 bee, Vec2 pull) {
    return SignedAngle({-1, 0}, bee - pull);
}

Vec2 BeeController2::RetreatVector(Vec2 bee, Vec2 pull, float d) {
    float a = RetreatAngle(bee, pull);
    Vec2 q;
    // d is a step along the axis on which the bee lies farther from the pull point; the other
    // coordinate follows the line through both. Pull (0, 0), bee (-4, 2) and d 1 give an angle of
    // about -27, q (-5, 2.5) and the result (-1, 0.5). The divisor is then zero only if the points
    // coincide, which _bouncBack2 rules out.
    if (std::fabs(a) < 45) {
        q.x = bee.x - d;
        q.y = pull.y + (q.x - pull.x) * (bee.y - pull.y) / (bee.x - pull.x);
    } else if (a > -135 && a < 0) {
        q.y = bee.y + d;
        q.x = pull.x + (q.y - pull.y) * (bee.x - pull.x) / (bee.y - pull.y);
    } else if (a > 0 && a < 135) {
        q.y = bee.y - d;
        q.x = pull.x + (q.y - pull.y) * (bee.x - pull.x) / (bee.y - pull.y);
    } else {
        q.x = bee.x + d;
        q.y = pull.y + (q.x - pull.x) * (bee.y - pull.y) / (bee.x - pull.x);
    }
    return q - bee;
}

Vec2 BeeController2::Sidestep(Vec2 r, float angle, int orientation, float stepX, float stepY) {
    if (orientation != 1 && orientation != 2) return r;
    float size = std::fabs(angle);
    // Clockwise (1) or counter-clockwise (2) around the pull point, from where the bee sits.
    float sx = (orientation == 1 ? -1.0f : 1.0f) * (angle >= 0 ? 1.0f : -1.0f);
    // The y sign for the side left of the pull point; the branches from 120 degrees up subtract
    // it, because the same turn runs the other way on the right.
    float syNear = orientation == 1 ? 1.0f : -1.0f;
    if (size < 30) {
        r.y += syNear * stepY;
    } else if (size < 60) {
        r.x += sx * stepX;
        r.y += syNear * stepY;
    } else if (size < 120) {
        r.x += sx * stepX;
    } else if (size < 150) {
        r.x += sx * stepX;
        r.y -= syNear * stepY;
    } else {
        r.y -= syNear * stepY;
    }
    return r;
}

Task BeeController2::_bouncBack2(float minDistance, float maxDistance) {
    Random& rnd = world().random();
    Rigidbody2D* rb = rigidbody();
    Vec2 me = transform().position().xy();
    Vec2 pull = PullPoint();
    float angle = RetreatAngle(me, pull);
    if (targetJoint) targetJoint->SetEnabled(false);
    float d = rnd.Range(minDistance, maxDistance);
    // On the pull point itself the retreat line has no direction: the bee keeps its present velocity.
    Vec2 r = (me - pull).SqrLength() < 1e-10f ? (rb ? rb->velocity() : Vec2{}) : RetreatVector(me, pull, d);
    if (_idBee == 1)
        if (TargetJoint2D* line = LineJoint()) {
            line->SetTarget(r);
            line->SetEnabled(true);
        }
    // The offset is used as a velocity: (-1, 0.5) held for 0.15 seconds moves the bee about 0.17
    // units, not the full distance.
    if (rb) rb->SetVelocity(r);
    co_await Wait(0.15);
    float size = std::fabs(angle);
    // These bounds repeat the ones in Sidestep and must change with them: 45 degrees draws both
    // steps, 90 only x, 170 only y.
    bool changesX = size >= 30 && size < 150;
    bool changesY = size < 60 || size >= 120;
    float stepX = changesX ? rnd.Range(1.0f, 3.0f) : 0;
    float stepY = changesY ? rnd.Range(1.0f, 3.0f) : 0;
    r = Sidestep(r, angle, orrientation, stepX, stepY);
    if (rb) rb->SetVelocity(r);
    co_await Wait(0.1);
    if (TargetJoint2D* line = LineJoint()) line->SetEnabled(false);
    if (targetJoint) targetJoint->SetEnabled(true);
}

void BeeController2::_dying() {
    // Cleared first, so contacts are ignored and Update stops; the next RunAround sets it again.
    _alive = false;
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

void BeeController2::explode() {
    int mask = LayerMaskOf(world(), layerToHit);
    Vec2 me = transform().position().xy();
    for (Collider2D* c : OverlapCircleAll(world(), me, forceExplode, mask)) {
        // Unlike the normal bee's blast, only bodies on the collider's own object are pushed.
        auto* rb = c->gameObject()->GetComponent<Rigidbody2D>();
        if (!rb) continue;
        // forceExplode is the radius and force the factor. The push grows with distance: with
        // force 10, an offset of (0.5, 1) gives (5, 10).
        rb->AddForce((c->transform().position().xy() - me) * force);
    }
}

}  // namespace pv
