// The dog: states, bee alert, eyes, water, hits, deaths and the lost level they lead to.
#include "actors/dog/dog_controller.h"

#include <cmath>

#include "actors/dog/change_dog_face.h"
#include "level/game_controller.h"
#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

// Runs the dog from its dressed pose to the lost level. CheckSkin resets the flags and lays out
// the face, SetStates adds the body, and the contact handlers sort what touches the dog by tag
// into dying, poiDead, CheckHit or drowning. Those change alive, behit and bedie, which other
// methods test to ignore later events, change the picture through Show and lead to loseGame, which
// waits and then asks GameController for the loss. When a bee comes near, checkNearestBee stores
// its position in beeTarget and FixedUpdate moves the pupils that way.
bool TagInList(std::string_view tag, std::string_view list) {
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string_view piece =
            list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        // Whole pieces are compared, so a tag does not match inside a longer one: "Water" against
        // "PoiWater,Lava" is tested with "PoiWater", then "Lava", and fails.
        if (piece == tag) return true;
        if (comma == std::string_view::npos) return false;
        start = comma + 1;
    }
}

namespace {

// Without a GameController both this and LevelPlaying are false: the contact handlers still react,
// but the pupils and CheckHit do nothing.
bool LevelWon() {
    return GameController::gcon && GameController::gcon->victory;
}
bool LevelPlaying() {
    return GameController::gcon && GameController::gcon->playing;
}

SpriteRenderer* SpriteOf(const Ref<Object>& o) {
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
}

// One row of the face layout: pupil travel (multiples of the dog's scale) and local positions.
struct SkinLayout {
    float limit1, limit2;
    Vec2 eyeHole, middleEyeR, middleEyeL, rig, hitbox;
};

// Indexed by skin id - 1; the art is drawn so that these positions put the alert eyes over the rig's own.
constexpr SkinLayout kLayouts[14] = {
    {0.1f, 0.075f, {-0.421f, 2.505f}, {0.7f, 0.005f}, {-0.8f, 0.05f}, {-0.03f, -2.175f}, {0, 0}},
    {0.1f, 0.0875f, {-0.421f, 2.447f}, {0.7f, 0.005f}, {-0.8f, 0.05f}, {-0.03f, -2.4f}, {0, -0.059f}},
    {0.025f,
     0.0375f,
     {-0.45f, 2.535f},
     {0.5f, -0.005f},
     {-0.55f, -0.0125f},
     {-0.03f, -2.051f},
     {-0.001f, 0.017f}},
    {0.0375f,
     0.05f,
     {-0.529f, 2.678f},
     {0.74f, -0.211f},
     {-0.783f, -0.162f},
     {0.06f, -2.001f},
     {-0.013f, -0.018f}},
    {0.1f, 0.1f, {-0.262f, 2.459f}, {0.695f, -0.001f}, {-0.822f, 0.018f}, {-0.46f, -2.53f}, {0.014f, 0.001f}},
    {0.075f, 0.1f, {-0.426f, 2.468f}, {0.7f, 0}, {-0.8f, 0.02f}, {-0.03f, -1.96f}, {0, 0.03f}},
    {0.075f, 0.075f, {-0.182f, 2.706f}, {0.6f, 0}, {-0.6f, 0}, {0.179f, -2.289f}, {0, -0.013f}},
    {0.05f, 0.075f, {0.384f, 2.469f}, {-0.09f, 0}, {-1.6f, 0}, {-0.044f, -2.201f}, {0, -0.023f}},
    {0.05f, 0.05f, {-0.627f, 2.498f}, {0.74f, -0.017f}, {-0.756f, 0.05f}, {0.165f, -2.175f}, {0, 0}},
    {0.075f, 0.1f, {-0.546f, 2.526f}, {0.45f, -0.01f}, {-0.55f, 0.05f}, {-0.033f, -2.175f}, {0.007f, 0.014f}},
    {0.05f,
     0.05f,
     {-0.403f, 2.559f},
     {0.735f, -0.053f},
     {-0.799f, 0.003f},
     {-0.033f, -2.175f},
     {0.007f, 0.014f}},
    {0.025f, 0.025f, {-0.349f, 2.79f}, {0.455f, 0}, {-0.61f, -0.014f}, {-0.033f, -2.34f}, {0.007f, 0.044f}},
    {0.075f, 0.075f, {-0.42f, 2.686f}, {0.707f, 0}, {-0.797f, 0.041f}, {-0.033f, -2.34f}, {0.007f, 0.044f}},
    {0.025f,
     0.0375f,
     {-0.298f, 3.259f},
     {0.545f, 0.012f},
     {-0.57f, -0.008f},
     {-0.033f, -2.34f},
     {0.007f, 0.044f}},
};

void SetLocal(Object* o, Vec2 p) {
    if (o) o->transform().SetLocalPosition({p.x, p.y, 0});
}

// Puts a pupil on its rest point (exactly, when the two share a parent as the template has them).
void PutOn(Object* pupil, Object* rest) {
    if (!pupil || !rest) return;
    if (pupil->parent() == rest->parent())
        pupil->transform().SetLocalPosition(rest->transform().localPosition());
    else
        pupil->transform().SetPosition(rest->transform().position());
}

// One pupil step towards its rest point pushed `limit` towards the bee, by at most `maxStep`.
void MovePupil(Object* pupil, Object* rest, float limit, Vec3 target, float maxStep) {
    if (!pupil || !rest) return;
    Vec2 center = rest->transform().position().xy();
    // The goal lies on a circle of radius limit, however far away the bee is: rest (0, 0), limit
    // 0.1 and target (3, 4) give direction (0.6, 0.8) and goal (0.06, 0.08).
    Vec2 goal = center + (target.xy() - center).Normalized() * limit;
    Vec2 cur = pupil->transform().position().xy();
    Vec2 delta = goal - cur;
    float d = delta.Length();
    // Landing on a goal within reach prevents overshoot and also takes the d = 0 case, so the
    // division never sees zero.
    Vec2 next = d <= maxStep ? goal : cur + delta * (maxStep / d);
    pupil->transform().SetPosition({next.x, next.y, pupil->transform().position().z});
}

}  // namespace

void DogController::Fields(FieldVisitor& f) {
    f("tagDie", tagDie);
    f("tagDrown", tagDrown);
    f("skeleton", skeleton);
    f("diePoison", diePoison);
    f("eyeHole", eyeHole);
    f("hitboxDog", hitboxDog);
    f("face", face);
    f("eyeL", eyeL);
    f("eyeR", eyeR);
    f("middleEyeL", middleEyeL);
    f("middleEyeR", middleEyeR);
    f("cantDraw", cantDraw);
    f("floppyMatt", floppyMatt);
}

void DogController::Show(StateDog state, bool firstChange) {
    ChangeDogFace* faces = GameController::gcon ? GameController::gcon->changeFace.Get() : nullptr;
    if (faces) {
        faces->ChangeDFace(gameObject(), state, firstChange);
    } else if (firstChange || state != currentState) {
        // Without a ChangeDogFace the state is still recorded, so tests on currentState keep
        // working with no picture.
        currentState = state;
    }
}

void DogController::CheckSkin() {
    // The first-change flag forces the redraw even when the dog is already Idle; otherwise a new
    // skin would not get its face sprite.
    Show(StateDog::Idle, true);
    alive = true;
    eyeFollowing = behit = bedie = swiming = enemieNear = false;
    LayoutSkin(GameController::gcon ? GameController::gcon->DogSkin : 1);
}

void DogController::LayoutSkin(int skin) {
    float s = transform().localScale().x;
    bool outside = skin == 8;
    // Skin 8 shows the left pupil outside the mask and shrinks its rest point. Both values are
    // written for the other skins too, so changing away from skin 8 leaves nothing behind.
    if (auto* sr = SpriteOf(eyeL))
        sr->maskInteraction =
            outside ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::VisibleInsideMask;
    if (middleEyeL) middleEyeL->transform().SetLocalScale(outside ? Vec3{0.8f, 0.8f, 0} : Vec3{1, 1, 0});

    // An unknown skin keeps the pupil travel it had and puts every part at the origin.
    SkinLayout row{0, 0, {}, {}, {}, {}, {}};
    if (skin >= 1 && skin <= 14) {
        row = kLayouts[skin - 1];
        // MovePupil works in world units, so the table's multiples are scaled here: skin 1 at
        // scale 0.5 gets 0.05 and 0.0375.
        limit1 = row.limit1 * s;
        limit2 = row.limit2 * s;
    }
    SetLocal(eyeHole.Get(), row.eyeHole);
    SetLocal(middleEyeR.Get(), row.middleEyeR);
    SetLocal(middleEyeL.Get(), row.middleEyeL);
    if (skeleton) SetLocal(skeleton->gameObject(), row.rig);
    SetLocal(hitboxDog.Get(), row.hitbox);

    // The pupils are placed after their rest points have moved; done earlier, they would sit where
    // the previous skin had them.
    PutOn(eyeR.Get(), middleEyeR.Get());
    PutOn(eyeL.Get(), middleEyeL.Get());
    // Relative on purpose: the face art is placed for the reference rig position.
    if (face) {
        // The shift is the rig's offset from (-0.03, -2.4). Skin 1 has rig y -2.175, so the face
        // goes down by 0.225; skin 2 sits on the reference and its face stays put.
        Vec3 p = face->transform().localPosition();
        face->transform().SetLocalPosition({p.x - (row.rig.x + 0.03f), p.y - (row.rig.y + 2.4f), p.z});
    }
}

void DogController::SetStates() {
    if (cantDraw) cantDraw->SetActive(false);
    // An existing body is reused, so a repeated call only sets its values again; clearing the
    // constraints also lifts a freeze left by FreezeBody.
    Rigidbody2D* rb = GetComponent<Rigidbody2D>();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody2D>();
    body = rb;
    hasBody = true;
    rb->SetSharedMaterial(floppyMatt);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    rb->SetMass(1);
    rb->SetConstraints(RigidbodyConstraints2D::None);
    rb->SetGravityScale(GameController::gcon ? GameController::gcon->_Gravity : 1);
    SetIdle();
}

void DogController::SetIdle() {
    // SetStates calls this without testing the flags, so the guard is what keeps a hit or dead dog
    // from going back to the Idle picture.
    if (behit || !alive) return;
    if (!LevelWon()) Show(StateDog::Idle);
}

float DogController::SpriteWidth() const {
    auto* sr = GetComponent<SpriteRenderer>();
    return sr ? sr->bounds().size().x : 0;
}

bool DogController::SetFaceNear(float range) {
    // The reach is twice the sprite's width: at width 1.5 a bee at 2.9 alerts the dog and one at
    // 3.0 does not. Without a SpriteRenderer the width is 0 and no distance passes.
    if (range >= 2 * SpriteWidth()) return false;
    // Runs before Show, which drops a repeated NearEnemies state, so a further bee entering the
    // area can still redirect the eyes.
    checkNearestBee();
    Show(StateDog::NearEnemies);
    return true;
}

void DogController::checkNearestBee() {
    GameController* g = GameController::gcon;
    if (!g) return;
    Vec3 me = transform().position();
    // The flag lets the first live bee set the starting distance. If the list holds none,
    // beeTarget keeps its former value.
    bool found = false;
    float best = 0;
    for (auto& b : g->Enemies) {
        if (!b) continue;
        Vec3 p = b->transform().position();
        float d = Vec3::Distance(me, p);
        if (!found || d < best) {
            found = true;
            best = d;
            beeTarget = p;
        }
    }
}

void DogController::SetFaceNearBee(const SpriteRef& dEyeHole, const SpriteRef& dEyeL,
                                   const SpriteRef& dEyeR) {
    if (eyeHole) eyeHole->SetActive(!swiming);
    eyeFollowing = true;
    auto* hole = SpriteOf(eyeHole);
    // The hole sprite stands for the whole set: when it is already in place, the mask and both
    // pupils are left as they are.
    if (!hole || hole->sprite == dEyeHole) return;
    hole->sprite = dEyeHole;
    if (auto* mask = eyeHole->GetComponent<SpriteMask>()) mask->sprite = dEyeHole;
    if (auto* l = SpriteOf(eyeL)) l->sprite = dEyeL;
    if (auto* r = SpriteOf(eyeR)) r->sprite = dEyeR;
}

void DogController::ChangeFaceDog(const SpriteRef& sprite) {
    if (auto* sr = SpriteOf(face)) sr->sprite = sprite;
    if (auto* sr = SpriteOf(hitboxDog)) sr->sprite = sprite;
}

void DogController::FixedUpdate() {
    if (!LevelPlaying() || !alive || behit || !eyeFollowing || swiming) return;
    // Using the frame time as distance limits a pupil to one unit per second: at 0.02 s a step, a
    // travel of 0.1 takes about five steps. The aim is the position stored by checkNearestBee, not
    // the bee's current one.
    float step = world().time().deltaTime;
    MovePupil(eyeL.Get(), middleEyeL.Get(), limit1, beeTarget, step);
    MovePupil(eyeR.Get(), middleEyeR.Get(), limit2, beeTarget, step);
}

void DogController::OnTriggerEnter2D(Collider2D& other) {
    if (!alive || LevelWon()) return;
    const std::string& tag = other.gameObject()->tag();
    // The list decides whether a tag kills, and the names inside only choose the kind of death:
    // Lava reaches poiDead only if tagDie holds it.
    if (TagInList(tag, tagDie)) {
        if (tag == "PoiWater" || tag == "Lava") {
            poiDead();
        } else if (tag == "Spider") {
            CheckHit();
        } else {
            StartSequence(dying(false));
        }
    } else if (TagInList(tag, tagDrown) && !canSwim) {
        drowning();
    }
    // Tested apart from the lists, so this tag kills whatever they hold. If tagDie has it too, the
    // second dying finds bedie set and stops.
    if (tag == "OutSide") StartSequence(dying(false));
}

void DogController::OnCollisionEnter2D(const Collision2D& collision) {
    if (!alive || LevelWon()) return;
    const std::string& tag = collision.tag();
    if (TagInList(tag, tagDie) || tag == "Spikes") StartSequence(dying(false));
}

void DogController::setDrowning(bool on) {
    if (LevelWon() || !alive || behit || bedie) return;
    swiming = on;
    if (on) {
        Show(StateDog::Drowning);
    } else if (!enemieNear) {
        Show(StateDog::Idle);
    }
}

void DogController::FreezeBody() {
    if (body) body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

void DogController::CheckHit() {
    if (alive && LevelPlaying()) StartSequence(dying(true));
}

Task DogController::dying(bool getHit) {
    FreezeBody();
    if (getHit) {
        if (!alive || LevelWon()) co_await NextFrame();
        alive = false;
        svc::PlaySound(world(), "Lose_Kimu", 1, 1.0f);
        if (!behit) {
            behit = true;
            Show(StateDog::BeHit);
        }
        co_await Wait(0.25);
        // BombDead does not test alive, so it can strike during the wait; its picture must then
        // stay.
        if (!bedie) Show(StateDog::DieHit);
        // With the wait above, the loss is requested about 0.5 s after the hit.
        StartSequence(loseGame(0.25f));
        co_return;
    }
    if (LevelWon()) co_await NextFrame();
    // Several contacts can each start this sequence before the dog is marked dead; the first sets
    // bedie and the others end here without another loseGame.
    if (bedie) co_return;
    bedie = true;
    alive = false;
    behit = true;
    Show(StateDog::Die);
    StartSequence(loseGame(0.25f));
}

// Unlike dying, this does not freeze the body, so the dog can keep moving while the poison picture
// shows.
void DogController::poiDead() {
    if (LevelWon()) return;
    bedie = true;
    alive = false;
    behit = true;
    Show(StateDog::DiePoi);
    StartSequence(loseGame(0.25f));
}

void DogController::BombDead() {
    if (LevelWon()) return;
    bedie = true;
    alive = false;
    behit = true;
    Show(StateDog::DieBomb);
    StartSequence(loseGame(0.25f));
}

void DogController::drowning() {
    if (LevelWon() || !alive) return;
    bedie = false;
    alive = false;
    Show(StateDog::Die);
    // A third of the normal gravity makes the dead dog sink more slowly than it fell: 3 becomes 1.
    if (body) body->SetGravityScale((GameController::gcon ? GameController::gcon->_Gravity : 1) / 3);
    StartSequence(loseGame(0.25f));
}

Task DogController::loseGame(float time) {
    auto wonAndPlaying = [] { return LevelWon() && LevelPlaying(); };
    if (wonAndPlaying()) co_return;
    co_await Wait(time);
    // A win during the delay leaves the level controller not playing, so the request changes nothing.
    if (wonAndPlaying() || !GameController::gcon) co_return;
    // Counts requests, not lost levels: a hit followed by a bomb runs loseGame twice and can bring
    // this to 2.
    ++loseRequests_;
    GameController::gcon->LoseGame();
}

}  // namespace pv
