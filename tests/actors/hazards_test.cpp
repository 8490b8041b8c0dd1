// The hazards on small fixtures: each one's guarded triggers, its numbers and the dog's end it causes.
#include <cmath>

#include "actor_world.h"
#include "actors/hazards/hazards.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/fixed_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace pv::test {
namespace {

// A contact with `other` as the physics module would deliver it.
Collision2D Touch(Object* other) {
    // Filled from the object alone, so handlers can be called without a physics step. A toucher
    // without a body leaves rigidbody empty.
    Collision2D c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider2D>();
    c.rigidbody = other->GetComponent<Rigidbody2D>();
    return c;
}

// The hazard event lines recorded so far, by name.
int Events(ActorWorld& aw, const std::string& name) {
    int n = 0;
    // Missing keys read as an empty string, so other kinds of events are passed over instead of
    // raising an error. Recording has to be switched on beforehand, which the tests do right after
    // creating the world.
    for (const auto& line : aw.world->events().recorded())
        if (line.value("kind", "") == "hazard" && line.value("name", "") == name) ++n;
    return n;
}

// A stand-in for the drawn line: a dynamic box tagged as the finished line is.
Object* Line(ActorWorld& aw, Vec2 at, Vec2 size, std::string tag = "Drawing") {
    Object* o = aw.world->CreateObject("Drawing1");
    o->SetTag(tag);
    o->transform().SetPosition({at.x, at.y, 0});
    // Gives the line a body of its own, so it falls and can be pushed, and the spider has
    // something to turn kinematic and join to itself.
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

// Two guards stand before the explosion, play and the toucher's tag, and each of the first two
// rows breaks one of them. The third row meets both.
TEST(Bomb, ExplodesOnceOnTheFirstDogContactDuringPlay) {
    struct Case {
        const char* what;
        bool playing;
        const char* toucherTag;
        bool explodes;
    };
    const Case cases[] = {
        {"a dog before play", false, "Dogs", false},
        {"a block during play", true, "Block", false},
        {"a dog during play", true, "Dogs", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld aw;
        aw.world->events().SetRecording(true);
        DogController* dog = aw.Dog({0, 0});
        auto* bomb = aw.Spawn("bomb", {3, 0})->GetComponent<BombController>();
        ASSERT_TRUE(bomb);
        // Gives the bomb its body even in the row before play, so that a missing body afterwards
        // can be put down to the explosion.
        bomb->StartFall();
        c.playing ? aw.Play() : aw.Ready();
        // The same dog is retagged as a block, which leaves the tag as the sole difference between
        // the last two rows.
        dog->gameObject()->SetTag(c.toucherTag);
        bomb->OnCollisionEnter2D(Touch(dog->gameObject()));
        EXPECT_EQ(bomb->active, c.explodes);
        // The body is gone within the call, and the collider becomes a trigger, so an exploded
        // bomb no longer blocks or pushes anything.
        EXPECT_EQ(bomb->GetComponent<Rigidbody2D>() == nullptr, c.explodes);
        EXPECT_EQ(bomb->GetComponent<CircleCollider2D>()->isTrigger(), c.explodes);
        EXPECT_EQ(bomb->bombAnim->activeSelf(), !c.explodes);
        EXPECT_EQ(bomb->exploideAnim->gameObject()->activeSelf(), c.explodes);
        EXPECT_EQ(dog->currentState, c.explodes ? StateDog::DieBomb : StateDog::Idle);
        EXPECT_EQ(dog->alive, !c.explodes);
        if (!c.explodes) continue;
        EXPECT_EQ(bomb->exploideAnim->skeleton().animationName(), "Smoke");
        // Touched again, an exploded bomb does nothing more.
        bomb->OnCollisionEnter2D(Touch(dog->gameObject()));
        EXPECT_EQ(Events(aw, "bomb_exploded"), 1);
        // The dog dies at once, but its lose request comes with a delay. Two touches must still
        // lead to a single one.
        aw.Step(0.3);
        EXPECT_EQ(dog->loseRequests(), 1);
    }
}

// The same explosion through the physics: the bomb hangs until StartFall gives it a body, then
// drops onto the dog.
TEST(Bomb, FallsFromPlayStartOntoTheDogAndBlowsItUp) {
    ActorWorld aw;
    aw.world->events().SetRecording(true);
    aw.Box("Block", {0, -1.2f}, {8, 0.5f}, false);
    DogController* dog = aw.Dog({0, 0});
    auto* bomb = aw.Spawn("bomb", {0, 3})->GetComponent<BombController>();
    aw.Play();
    aw.Step(0.5);
    EXPECT_FLOAT_EQ(bomb->transform().position().y, 3);  // no body before play: it hangs
    dog->SetStates();
    bomb->StartFall();
    auto* rb = bomb->GetComponent<Rigidbody2D>();
    // StartFall sets these values on the new body. A mass of 5 and twice the gravity make a heavy,
    // quick fall, and continuous detection keeps it from passing through something thin in one
    // step.
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 2);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 1);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    aw.Step(1.0);
    EXPECT_EQ(Events(aw, "bomb_exploded"), 1);
    EXPECT_EQ(dog->currentState, StateDog::DieBomb);
}

// Walking and facing are independent: the crocodile walks right towards its second marker while it
// looks left at a target behind it.
TEST(Croc, WalksToItsSecondMarkerFacingTheTargetAndPoisonsTheDog) {
    ActorWorld aw;
    aw.world->events().SetRecording(true);
    aw.Box("Block", {0, -0.6f}, {20, 0.5f}, false);
    Object* croc = aw.Spawn("crocodile", {-4, 0});
    auto* cc = croc->GetComponent<CrocController>();
    Object* m0 = aw.world->CreateObject("Marker 0");
    Object* m1 = aw.world->CreateObject("Marker 1");
    m0->transform().SetPosition({-4, 0, 0});
    m1->transform().SetPosition({4, 0, 0});
    // The first marker is where it stands. StartAttack takes the second one as the next goal,
    // hence (4, 0, 0) below.
    cc->holder->connectedMarker = {m0, m1};
    Object* target = aw.world->CreateObject("Target");
    target->transform().SetPosition({-6, 0, 0});
    cc->target = target;
    // Switched off so that the direct StartAttack is what sets the crocodile moving.
    croc->GetComponent<CrocCue>()->SetEnabled(false);
    aw.Play();
    cc->StartAttack();
    EXPECT_TRUE(cc->moving);
    EXPECT_FLOAT_EQ(cc->curSpeed, cc->speedMove);
    EXPECT_EQ(cc->posNext, (Vec3{4, 0, 0}));
    aw.Step(1.0);
    EXPECT_GT(croc->transform().position().x, -4 + 0.5f);
    // Right of its target it faces left; moved left of it, it turns.
    EXPECT_LT(croc->transform().localScale().x, 0);
    target->transform().SetPosition({6, 0, 0});
    aw.Step(0.05);
    EXPECT_GT(croc->transform().localScale().x, 0);
    // Turning changes the sign of the x scale alone; a negative y would put it on its head.
    EXPECT_GT(croc->transform().localScale().y, 0);

    DogController* dog = aw.Dog({6, 0});
    Object* rig = dog->skeleton->gameObject();  // a child of the dog: the bite finds the dog above it
    rig->SetTag("Dogs");
    cc->OnCollisionEnter2D(Touch(rig));
    // The bite ends the walk, so a second contact finds the crocodile idle.
    EXPECT_FALSE(cc->moving);
    EXPECT_EQ(dog->currentState, StateDog::DiePoi);
    EXPECT_EQ(Events(aw, "croc_bite"), 1);

    cc->EndAttack();
    // The end of the level both takes the body out of the simulation and locks it.
    EXPECT_FALSE(cc->body->simulated());
    EXPECT_EQ(cc->body->constraints(), RigidbodyConstraints2D::FreezeAll);
}

// Covers the two guards of the bite one at a time: in the first round the crocodile has not
// started, in the second it walks but the level is won.
TEST(Croc, BitesNothingWhileIdleOrOnceTheLevelIsWon) {
    for (bool won : {false, true}) {
        ActorWorld aw;
        auto* cc = aw.Spawn("crocodile", {0, 0})->GetComponent<CrocController>();
        DogController* dog = aw.Dog({2, 0});
        aw.Play();
        if (won) {
            cc->StartAttack();
            // The flag is set directly, without ending the level, so the crocodile keeps walking
            // and the victory is what holds the bite back.
            aw.gcon->victory = true;
        }
        cc->OnCollisionEnter2D(Touch(dog->gameObject()));
        EXPECT_TRUE(dog->alive);
        EXPECT_EQ(cc->moving, won);
    }
}

// The first touch decides for good. A block sends the spider up empty, and a line met on the way
// up is left alone; the line as first touch is taken along, finished or still being drawn.
TEST(Spider, TurnsBackAtItsFirstTouchAndTakesTheLineOnlyWhenThatWasTheLine) {
    struct Case {
        const char* what;
        const char* first;   // tag of what the foot touches first
        const char* second;  // then, while climbing
        bool grabs;
    };
    const Case cases[] = {
        {"a block first, then the line", "Block", "Drawing", false},
        {"the finished line", "Drawing", "", true},
        {"the line being drawn", "OnDraw", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld aw;
        aw.world->events().SetRecording(true);
        auto* spider = aw.Spawn("spider", {0, 4})->GetComponent<SpiderController>();
        aw.Play();
        spider->ActiveSpider();
        aw.Step(0.2);
        EXPECT_LT(spider->transform().position().y, 4 - 0.5f);
        Object* first = Line(aw, {0, 0}, {3, 0.2f}, c.first);
        // The height at the moment of the touch, needed later to work out how far the line was
        // carried.
        float grabbedAt = spider->transform().position().y;
        spider->FootTouched(first);
        EXPECT_FALSE(spider->downing);
        // Runs for the first row, whose second tag is not empty. The spider is already climbing,
        // so this touch must neither grab nor count as another turn.
        if (*c.second) spider->FootTouched(Line(aw, {0, 0}, {3, 0.2f}, c.second));
        EXPECT_EQ(spider->getLine, c.grabs);
        EXPECT_EQ(Events(aw, "spider_grab"), c.grabs ? 1 : 0);
        EXPECT_EQ(Events(aw, "spider_turned"), 1);
        aw.Step(1.0);
        // One second is enough to climb back to the starting height of 4, give or take the last
        // step.
        EXPECT_NEAR(spider->transform().position().y, 4, 0.11f);
        auto* thread = spider->line.Get();
        // The thread's upper end stays 1.5 above the starting height while its lower end follows
        // the spider at 0.5 above it.
        EXPECT_EQ(thread->GetPosition(0), (Vec3{0, 5.5f, 1}));
        EXPECT_NEAR(thread->GetPosition(1).y, spider->transform().position().y + 0.5f, 1e-4f);
        if (!c.grabs) continue;
        EXPECT_EQ(first->parent(), spider->gameObject());
        auto* rb = first->GetComponent<Rigidbody2D>();
        // Kinematic and without gravity, the line no longer falls by itself and its weight cannot
        // drag on the spider; parent and joint tie it to the spider's movement.
        EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
        EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
        auto* joint = first->GetComponent<FixedJoint2D>();
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->connectedBody(), spider->body.Get());
        EXPECT_EQ(spider->body->bodyType(), RigidbodyType2D::Kinematic);
        // Carried up with the spider: off the dog's roof.
        EXPECT_NEAR(first->transform().position().y, spider->transform().position().y - grabbedAt, 0.01f);
    }
}

// The whole way through the physics. The pillar's top and the line's underside are both at -0.5,
// so the line rests there until the foot finds it.
TEST(Spider, ComesDownOntoALineRestingOnAPillarAndCarriesItAway) {
    ActorWorld aw;
    aw.Box("Block", {0, -1}, {1, 1}, false);
    Object* line = Line(aw, {0, -0.4f}, {3, 0.2f});
    auto* spider = aw.Spawn("spider", {0, 4})->GetComponent<SpiderController>();
    aw.Play();
    // Lets the line settle before the spider is sent down.
    aw.Step(0.3);
    spider->ActiveSpider();
    aw.Step(2.0);
    EXPECT_TRUE(spider->getLine);
    // The line started at -0.4, so it has been lifted by nearly three units, far off its pillar.
    EXPECT_GT(line->transform().position().y, 2.5f);
}

// The fire has two halves: the mass goes from 2 to 5 when it starts and to 10 after the first
// second, and after the next one the wood is gone. Before play the same lava has no effect.
TEST(Wood, BurnsTwoSecondsInLavaDuringPlayGrowingHeavierThenVanishes) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "during play" : "before play");
        ActorWorld aw;
        aw.world->events().SetRecording(true);
        Object* wood = aw.Spawn("wood", {0, 0});
        auto* wc = wood->GetComponent<WoodController>();
        EXPECT_TRUE(wc->alive);
        EXPECT_FALSE(wc->fire->activeSelf());
        playing ? aw.Play() : aw.Ready();
        Object* lava = aw.Box("Lava", {0, -0.3f}, {4, 0.4f}, true);
        aw.Step(0.1);
        auto* rb = wood->GetComponent<Rigidbody2D>();
        if (!playing) {
            EXPECT_TRUE(wc->alive);
            EXPECT_FLOAT_EQ(rb->mass(), 2);
            continue;
        }
        // alive ends with the first flame, not with the last, which is why the wood can still
        // carry something while it is no longer alive.
        EXPECT_FALSE(wc->alive);
        EXPECT_TRUE(wc->burned);
        EXPECT_TRUE(wc->fire->activeSelf());
        EXPECT_FLOAT_EQ(rb->mass(), 5);
        // More lava does not start a second fire.
        wc->OnTriggerEnter2D(*lava->GetComponent<Collider2D>());
        aw.Step(1.0);
        // 1.1 s after the lava came: burned is down again and the wood is at its heaviest, but its
        // box still holds.
        EXPECT_FLOAT_EQ(rb->mass(), 10);
        EXPECT_FALSE(wc->burned);
        EXPECT_TRUE(wc->box->enabled());
        aw.Step(1.0);
        // The object remains, and its collider, fire and sprite are switched off.
        EXPECT_FALSE(wc->box->enabled());
        EXPECT_FALSE(wc->fire->activeSelf());
        EXPECT_FALSE(wood->GetComponent<SpriteRenderer>()->enabled());
        // The second lava contact would have added another event if it had started the fire again.
        EXPECT_EQ(Events(aw, "wood_burning"), 1);
        EXPECT_EQ(Events(aw, "wood_burned_out"), 1);
    }
}

// The factor is 1 at the surface and falls evenly to 0 at 2 units above it: one unit up gives 0.5,
// three give -0.5. Just a positive factor pushes, so a body high above the water is not pulled
// down.
TEST(Water, UpliftFadesToNothingAtFloatHeightAndIsDampedBySinking) {
    struct Case {
        const char* what;
        const char* tag;
        float heightAboveSurface;
        float vy;
        bool pushed;
        float factor;  // forceFactor expected
    };
    const Case cases[] = {
        {"exactly floatHeight above", "Block", 2, 0, false, 0},
        {"above floatHeight", "Block", 3, 0, false, -0.5f},
        {"at the surface, still", "Block", 0, 0, true, 1},
        {"at the surface, sinking", "Block", 0, -2, true, 1},
        {"halfway up", "Block", 1, 0, true, 0.5f},
        {"a tag the water does not float", "Bee", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld aw;
        aw.world->GetModule<PhysicsModule>()->SetGravity({0, -9.81f});
        Object* pond = aw.Spawn("water", {0, 0});
        auto* water = pond->GetComponent<WaterFloating>();
        water->waterLevel = 1;
        // The point on which the water acts lies a quarter below the body's centre. The bodies
        // below are placed a quarter higher to make up for it, so the action point is exactly the
        // row's height above the surface.
        water->buoyancyCentreOffset = {0, -0.25f, 0};
        aw.Play();
        Object* body = aw.Box(c.tag, {0, 1 + c.heightAboveSurface + 0.25f}, {1, 1}, false);
        auto* rb = body->AddComponent<Rigidbody2D>();
        rb->SetVelocity({0, c.vy});
        // Cleared right before the call, so a value left from earlier cannot pass for this
        // contact's result.
        water->uplift = {};
        water->forceFactor = 0;
        water->OnTriggerStay2D(*body->GetComponent<Collider2D>());
        if (std::string(c.tag) == "Block") {
            EXPECT_NEAR(water->forceFactor, c.factor, 1e-5f);
        }
        if (!c.pushed) {
            EXPECT_EQ(water->uplift, Vec3{});
            continue;
        }
        EXPECT_NEAR(water->actionPoint.y, 1 + c.heightAboveSurface, 1e-5f);
        EXPECT_NEAR(water->uplift.x, 0, 1e-6f);
        // The speed enters with a factor of 0.05: sinking at 2 gives 9.81 * (1 + 0.1) = 10.791,
        // more than the 9.81 of a body at rest, and rising would give less. This damps the
        // bobbing.
        EXPECT_NEAR(water->uplift.y, 9.81f * (c.factor - c.vy * 0.05f), 1e-4f);
    }
}

// The same block with and without the uplift, so the second round proves that it would sink and
// that the first result is the water's doing.
TEST(Water, FloatsABlockThatWouldSinkWithoutIt) {
    for (bool floating : {true, false}) {
        ActorWorld aw;
        aw.Box("Block", {0, -3}, {8, 0.5f}, false);  // the pond's floor
        Object* pond = aw.Spawn("water", {0, -1});
        pond->GetComponent<WaterFloating>()->waterLevel = 0;
        if (!floating) pond->GetComponent<WaterFloating>()->FloatingObjsTag = "";
        Object* block = aw.Box("Block", {0, 0.5f}, {1, 0.4f}, false);
        block->AddComponent<Rigidbody2D>()->SetMass(0.5f);
        aw.Play();
        aw.Step(3);
        float y = block->transform().position().y;
        if (floating) {
            EXPECT_GT(y, -0.5f);
        } else {
            // The floor's top is at -2.75 and the block is 0.4 high, so a sunken block rests at
            // about -2.55.
            EXPECT_LT(y, -2.5f);
        }
    }
}

// Follows one clock from the touch: animation between 0.45 s and 0.55 s, passable between 1.95 s
// and 2.05 s. The pairs of checks catch a stage that comes early as well as one that comes late.
TEST(Stone, CrumblesTwoSecondsAfterItsFirstTouchDuringPlayEvenIfTheToucherLeft) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "during play" : "before play");
        ActorWorld aw;
        aw.world->events().SetRecording(true);
        auto* stone = aw.Spawn("falling_stone", {0, 0})->GetComponent<FallingStone>();
        Object* toucher = aw.Box("Block", {0, 3}, {1, 1}, false);
        playing ? aw.Play() : aw.Ready();
        stone->OnCollisionEnter2D(Touch(toucher));
        EXPECT_EQ(stone->actived, playing);
        // Removed at once after the touch, so the countdown cannot depend on the contact lasting.
        aw.world->Destroy(toucher);
        aw.Step(0.45);
        EXPECT_EQ(stone->skel->skeleton().animationName(), "");
        aw.Step(0.1);
        EXPECT_EQ(stone->skel->skeleton().animationName(), playing ? "animation" : "");
        aw.Step(1.4);
        // The stone still carries weight at 1.95 s, though its animation has long been running.
        EXPECT_FALSE(stone->box->isTrigger());
        aw.Step(0.1);
        EXPECT_EQ(stone->box->isTrigger(), playing);
        EXPECT_EQ(Events(aw, "stone_crumbled"), playing ? 1 : 0);
    }
}

// The stone gives way by becoming a trigger, so the dog drops through to the block, whose top is
// at -3.75. It is still up at 1.5 s and below -2 at 3 s.
TEST(Stone, ADogStandingOnItFallsThroughOncePlayStarts) {
    ActorWorld aw;
    aw.Box("Block", {0, -4}, {8, 0.5f}, false);
    aw.Spawn("falling_stone", {0, -1.3f})->transform().SetLocalScale({3, 1, 1});
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    dog->SetStates();
    aw.Step(1.5);
    EXPECT_GT(dog->transform().position().y, -0.5f);
    aw.Step(1.5);
    EXPECT_LT(dog->transform().position().y, -2);
}

TEST(PushMachine, PushesTheHeadUpToLocalXFiveAndNeverFromThereOn) {
    struct Case {
        float startX;
        bool playing;
        float after1s;  // head's local x after one second
    };
    const Case cases[] = {
        {0, true, 2}, {0, false, 0}, {4.99f, true, 5.03f}, {5, true, 5}, {6, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        ActorWorld aw;
        auto* pm = aw.Spawn("push_machine", {-3, 0})->GetComponent<PushMachine>();
        pm->firstSpeed = 2;
        pm->pushObj->transform().SetLocalPosition({c.startX, 0, 0});
        c.playing ? aw.Play() : aw.Ready();
        pm->Pushing(true);
        // The speed is set even before play; the head simply does not move until the level runs.
        EXPECT_FLOAT_EQ(pm->speedPush, 2);
        aw.Step(1.0);
        EXPECT_NEAR(pm->pushObj->transform().localPosition().x, c.after1s, 0.011f);
        aw.Step(3.0);
        float x = pm->pushObj->transform().localPosition().x;
        // After 4 s at speed 2 an unchecked head would have gone 8 units. A single step beyond the
        // limit is all the 0.05 has room for.
        EXPECT_LT(x, std::max(c.startX, 5.0f) + 0.05f);
        if (c.playing) {
            EXPECT_GE(x, 5);
        }
    }
}

// The spike reacts to the line and ignores a bee, both when it arrives and when it leaves.
// Otherwise a passing bee would free a head that the line still holds.
TEST(PushMachine, SlowsToATenthWhileTheLineIsOnTheSpikeAndStopsWhenSwitchedOff) {
    ActorWorld aw;
    auto* pm = aw.Spawn("push_machine", {-3, 0})->GetComponent<PushMachine>();
    pm->firstSpeed = 2;
    aw.Play();
    pm->Pushing(true);
    auto* spike = pm->gameObject()->FindInChildren("Spike Sensor")->GetComponent<SpikePushMachine>();
    // Both stand far away from the machine, so the contacts are just the ones given by hand.
    Object* bee = aw.Box("Bee", {10, 10}, {0.2f, 0.2f}, true);
    Object* line = Line(aw, {10, 10}, {1, 0.2f});
    spike->OnTriggerStay2D(*bee->GetComponent<Collider2D>());
    EXPECT_FLOAT_EQ(pm->speedPush, 2);
    spike->OnTriggerEnter2D(*line->GetComponent<Collider2D>());
    // A tenth of firstSpeed, 2 / 10 = 0.2. The head is slowed by the line and not stopped.
    EXPECT_FLOAT_EQ(pm->speedPush, 0.2f);
    spike->OnTriggerExit2D(*bee->GetComponent<Collider2D>());
    EXPECT_FLOAT_EQ(pm->speedPush, 0.2f);
    spike->OnTriggerExit2D(*line->GetComponent<Collider2D>());
    EXPECT_FLOAT_EQ(pm->speedPush, 2);
    pm->Pushing(false);
    EXPECT_FLOAT_EQ(pm->speedPush, 0);
    float x = pm->pushObj->transform().localPosition().x;
    // Half a second with the level still playing: the head stays because its speed is 0, not
    // because play has ended.
    aw.Step(0.5);
    EXPECT_FLOAT_EQ(pm->pushObj->transform().localPosition().x, x);
}

TEST(PushMachine, ALineJammedOnTheSpikeHoldsItBackInPlay) {
    ActorWorld aw;
    auto* pm = aw.Spawn("push_machine", {-3, 0})->GetComponent<PushMachine>();
    pm->firstSpeed = 2;
    aw.Play();
    pm->Pushing(true);
    // A line wedged in front of the spike, weightless so only the head moves it.
    Line(aw, {-1.6f, 0}, {0.2f, 2})->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // At full speed the head would be at 1.0 after this half second; meeting the line has to leave
    // it below 0.8.
    aw.Step(0.5);
    EXPECT_FLOAT_EQ(pm->speedPush, 0.2f);
    EXPECT_LT(pm->pushObj->transform().localPosition().x, 0.6f + 0.2f);
}

// The visitor is shifted by exit minus entrance, here (5, 3), and is not set onto the exit's
// centre, so it keeps its offset to the entrance. Velocity and parent stay as they were.
TEST(Teleport, MovesAVisitorByExitMinusEntranceKeepingItsVelocityAndParent) {
    ActorWorld aw;
    aw.world->events().SetRecording(true);
    Object* tp = aw.Spawn("teleport", {0, 0});
    Object* exit = aw.Spawn("teleport_exit", {5, 3});
    tp->GetComponent<Teleport>()->endPos = exit;
    Object* home = aw.world->CreateObject("Level");
    Object* ball = aw.world->CreateObject("Ball", home);
    ball->transform().SetPosition({-2, 0, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* rb = ball->AddComponent<Rigidbody2D>();
    // Without gravity the height changes through the jump alone, which allows the tight tolerance
    // on y.
    rb->SetGravityScale(0);
    rb->SetVelocity({6, 0});
    Vec2 before;
    // Steps frame by frame until the jump is reported, for one second at most. The place is noted
    // before each step, so it ends up as the last one before the jump.
    for (int i = 0; i < 60 && Events(aw, "teleport") == 0; ++i) {
        before = ball->transform().position().xy();
        aw.Step(1.0 / 60);
    }
    ASSERT_EQ(Events(aw, "teleport"), 1);
    Vec2 after = ball->transform().position().xy();
    // Displaced by (5, 3) on top of at most one step's travel.
    EXPECT_NEAR(after.y - before.y, 3, 1e-3f);
    // One physics step of 0.02 s at speed 6 adds 0.12 to the jump. The tolerance of 0.13 also
    // admits a frame without such travel.
    EXPECT_NEAR(after.x - before.x, 5 + 6 * 0.02f, 0.13f);
    EXPECT_EQ(ball->parent(), home);
    aw.Step(0.1);
    EXPECT_NEAR(rb->velocity().x, 6, 1e-3f);
    // Still at the exit's height a moment later, so the visitor was not sent back.
    EXPECT_NEAR(ball->transform().position().y, 3, 1e-3f);
}

// The beam is drawn from the upper to the lower end in world space, while its collider lists the
// same two points the other way round in the space of its own object.
TEST(Lazer, BuildsATriggerEdgeTaggedLazerBetweenItsEndsThatKillsTheDog) {
    ActorWorld aw;
    aw.world->events().SetRecording(true);
    Object* beam = aw.Spawn("lazer", {1, 0});
    Object* up = aw.Spawn("lazer_emitter", {2, 3});
    Object* down = aw.Spawn("lazer_emitter", {2, -3});
    auto* cl = beam->GetComponent<CreateLazer>();
    cl->upObj = up;
    cl->downObj = down;
    // One frame builds the collider from the two ends, which therefore have to be assigned before
    // it.
    aw.Step(1.0 / 60);
    ASSERT_TRUE(cl->colLazer);
    EXPECT_EQ(cl->lazer->GetPosition(0), (Vec3{2, 3, 0}));
    EXPECT_EQ(cl->lazer->GetPosition(1), (Vec3{2, -3, 0}));
    // Reversed, and in the laser object's own space.
    ASSERT_EQ(cl->colLazer->pointCount(), 2);
    // The beam's object is at (1, 0), so the lower end at (2, -3) becomes (1, -3) in its space.
    EXPECT_EQ(cl->colLazer->points()[0], (Vec2{1, -3}));
    EXPECT_EQ(cl->colLazer->points()[1], (Vec2{1, 3}));
    EXPECT_TRUE(cl->colLazer->isTrigger());
    EXPECT_EQ(beam->tag(), "Lazer");

    DogController* dog = aw.Dog({-1, 0});
    aw.Box("Block", {0, -1.2f}, {8, 0.5f}, false);
    aw.Play();
    dog->SetStates();
    // Pushes the dog from -1 towards the beam at 2. The block below keeps it at the height of the
    // beam on its way.
    dog->body->SetVelocity({4, 0});
    aw.Step(1.0);
    EXPECT_EQ(dog->currentState, StateDog::Die);
    // At least one, since the number of hits reported for one crossing is not what matters here.
    EXPECT_GE(Events(aw, "lazer_hit"), 1);
}

// Both sides grow by the factor 1.01: 3 by 0.5 becomes 3.03 by 0.505. Without a size of its own
// the sprite counts as 2 by 0.5, which gives 2.02 by 0.505.
TEST(ColliderFixing, FitsTheBoxToTheDrawnSpriteOnePercentLarger) {
    struct Case {
        Vec2 spriteSize;  // (0, 0): the sprite's own size
        Vec2 expected;
    };
    const Case cases[] = {{{3, 0.5f}, {3.03f, 0.505f}}, {{0, 0}, {2.02f, 0.505f}}};
    for (const Case& c : cases) {
        ActorWorld aw;
        // Built through the scene loader as a level would be, with the row's size laid over the
        // wood template.
        nlohmann::json doc = {
            {"name", "Plank"},
            {"template", "wood"},
            {"components", {{{"type", "SpriteRenderer"}, {"size", {c.spriteSize.x, c.spriteSize.y}}}}}};
        LoadedScene scene;
        std::string error;
        ASSERT_TRUE(aw.data->loader().Build(doc, "test", scene, error)) << error;
        // Hands the finished object over to the world. The box is read right after this without a
        // step, so the fitting has to be done by then.
        Object* plank = aw.world->Adopt(std::move(scene.roots.front()));
        Vec2 size = plank->GetComponent<BoxCollider2D>()->size();
        EXPECT_NEAR(size.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(size.y, c.expected.y, 1e-5f);
    }
}

}  // namespace
}  // namespace pv::test
