// The dog: bee alert distance, water, deaths, the win that cancels a sting, and the faces per skin.
#include <set>

#include "actor_world.h"
#include "platform/render/sprite_renderer.h"

namespace pv::test {
namespace {

// Measured in world units, so the dog's scale is already in the result and the alert limit below
// grows with the dog.
float SpriteWidth(DogController* dog) {
    return dog->GetComponent<SpriteRenderer>()->bounds().size().x;
}

// The limit is strict and counted from the BeeAlert child: with a width of 4.6 * 0.3 = 1.38 a bee
// at 2.76 leaves the dog idle, and one at 2.75 alerts it.
TEST(Dog, AlertsJustUnderTwiceTheSpriteWidthAndNotAtIt) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    float w = SpriteWidth(dog);
    EXPECT_NEAR(w, 4.6f * 0.3f, 1e-4f);
    Object* area = dog->gameObject()->FindInChildren("BeeAlert");
    ASSERT_TRUE(area);
    Vec2 from = area->transform().position().xy();
    Object* bee = aw.Box("Bee", from + Vec2{2 * w, 0}, {0.2f, 0.2f}, true);
    auto* alert = area->GetComponent<CheckBeeNearDog>();
    // The handler is called by hand and no step is run, so neither gravity nor a contact found by
    // the physics can change the distance being tested.
    alert->OnTriggerEnter2D(*bee->GetComponent<Collider2D>());
    EXPECT_EQ(dog->currentState, StateDog::Idle);
    EXPECT_FALSE(dog->enemieNear);

    bee->transform().SetPosition({from.x + 2 * w - 0.01f, from.y, 0});
    alert->OnTriggerEnter2D(*bee->GetComponent<Collider2D>());
    EXPECT_EQ(dog->currentState, StateDog::NearEnemies);
    EXPECT_TRUE(dog->enemieNear);
    EXPECT_TRUE(dog->eyeHole->activeSelf());
    EXPECT_TRUE(dog->eyeFollowing);

    // A farther bee calms it again.
    bee->transform().SetPosition({from.x + 3 * w, from.y, 0});
    // Calming needs no exit event. The same enter handler measures again, finds 4.14 against a
    // limit of 2.76 and takes the alert back, eye hole included.
    alert->OnTriggerEnter2D(*bee->GetComponent<Collider2D>());
    EXPECT_EQ(dog->currentState, StateDog::Idle);
    EXPECT_FALSE(dog->eyeHole->activeSelf());
}

TEST(Dog, ASwimmingDogIgnoresBeesAndShowsNoEyeHole) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    Object* area = dog->gameObject()->FindInChildren("BeeAlert");
    // Half a unit is far inside the alert limit, so swimming is the one thing left that can hold
    // the alert back.
    Object* bee = aw.Box("Bee", area->transform().position().xy() + Vec2{0.5f, 0}, {0.2f, 0.2f}, true);
    dog->setDrowning(true);
    ASSERT_EQ(dog->currentState, StateDog::Drowning);
    area->GetComponent<CheckBeeNearDog>()->OnTriggerEnter2D(*bee->GetComponent<Collider2D>());
    EXPECT_EQ(dog->currentState, StateDog::Drowning);
    EXPECT_FALSE(dog->enemieNear);
    // Shown the alert face anyway (as a bee of another kind might ask), it keeps the eye hole hidden.
    aw.face->ChangeDFace(dog->gameObject(), StateDog::NearEnemies, false);
    EXPECT_FALSE(dog->eyeHole->activeSelf());
}

// The dog that cannot swim dies and its body keeps a third of the level's gravity, 1.5 / 3 = 0.5.
// The swimmer stays alive at the full 1.5 and merely changes its face.
TEST(Dog, DrownsWithAThirdOfTheGravityOnlyWhenItCannotSwim) {
    for (bool canSwim : {false, true}) {
        ActorWorld aw;
        aw.gcon->_Gravity = 1.5f;
        DogController* dog = aw.Dog({0, 0});
        dog->canSwim = canSwim;
        // The block's top lies at -0.95, inside the water that reaches from -2 to 2, so the dog
        // cannot sink out of the area while the checks run.
        aw.Box("Block", {0, -1.2f}, {6, 0.5f}, false);
        aw.Play();
        dog->SetStates();
        // The water is created around a dog that is already in place, so the first steps after
        // this report the contact without any fall into it.
        aw.Box("Water", {0, 0}, {4, 4}, true);
        aw.Step(0.1);
        if (!canSwim) {
            EXPECT_FALSE(dog->alive);
            EXPECT_EQ(dog->currentState, StateDog::Die);
            EXPECT_FLOAT_EQ(dog->body->gravityScale(), 0.5f);
            // Death shows at once but the lose request follows later: it is looked for 0.4 s after
            // the water appeared, and exactly one must have come.
            aw.Step(0.3);
            EXPECT_EQ(dog->loseRequests(), 1);
        } else {
            EXPECT_TRUE(dog->alive);
            EXPECT_FLOAT_EQ(dog->body->gravityScale(), 1.5f);
            // The water sensor makes it swim instead.
            EXPECT_TRUE(dog->swiming);
            EXPECT_EQ(dog->currentState, StateDog::Drowning);
            aw.Step(0.5);
            EXPECT_EQ(dog->loseRequests(), 0);
        }
    }
}

// The tag is both the level's outside and an entry of the dog's deadly list, so one contact could
// be handled twice. A second death would show up as a second lose request.
TEST(Dog, OutSideThatIsAlsoDeadlyStartsOneDeath) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    // Precondition of the whole test: if the tag left the deadly list, the checks below could pass
    // without the double case ever arising.
    ASSERT_TRUE(TagInList("OutSide", dog->tagDie));
    aw.Play();
    dog->SetStates();
    aw.Box("OutSide", {0, -3}, {10, 2}, true);
    aw.Step(1.5);  // falls into it
    EXPECT_TRUE(dog->bedie);
    EXPECT_FALSE(dog->alive);
    EXPECT_EQ(dog->currentState, StateDog::Die);
    EXPECT_EQ(AnimationOf(dog), "Die");
    EXPECT_EQ(dog->loseRequests(), 1);
    // Frozen where it died.
    Vec3 p = dog->transform().position();
    // Half a second of gravity would move a free body much farther than the tolerance of 0.0001,
    // so this shows that the body is held.
    aw.Step(0.5);
    EXPECT_NEAR(dog->transform().position().y, p.y, 1e-4f);
}

// The sting runs in stages: BeHit at once, DieHit by 0.4 s, the lose request at about 0.5 s. The
// win arrives between the last two and has to stop the pending request as well as replace the
// face.
TEST(Dog, AStingShortlyBeforeTheWinIsCancelledByIt) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    dog->SetStates();
    // The sting is given directly, without a bee. The dog counts as dead from this call on, long
    // before the level is lost.
    dog->CheckHit();
    EXPECT_FALSE(dog->alive);
    EXPECT_EQ(dog->currentState, StateDog::BeHit);
    EXPECT_EQ(AnimationOf(dog), "Hurt 1");
    aw.Step(0.4);
    EXPECT_EQ(dog->currentState, StateDog::DieHit);
    aw.gcon->EndGame();
    EXPECT_EQ(dog->currentState, StateDog::Win);
    // By now 1.4 s have passed since the sting, well beyond the moment at which the request would
    // have been made.
    aw.Step(1);
    EXPECT_EQ(dog->loseRequests(), 0);
    EXPECT_EQ(dog->currentState, StateDog::Win);

    // Without the win the same sting loses 0.5 s after it.
    ActorWorld other;
    DogController* d2 = other.Dog({0, 0});
    other.Play();
    d2->SetStates();
    d2->CheckHit();
    // The checks at 0.45 s and 0.55 s enclose the half second from both sides, so a delay that is
    // too short fails as surely as one that is too long.
    other.Step(0.45);
    EXPECT_EQ(d2->loseRequests(), 0);
    other.Step(0.1);
    EXPECT_EQ(d2->loseRequests(), 1);
}

// setDrowning(false) picks the next face from enemieNear: NearEnemies while the flag is up, Idle
// otherwise. It does so even for a dog that was not swimming, as here.
TEST(Dog, LeavingWaterKeepsTheAlertFaceWhileABeeIsNear) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    dog->enemieNear = true;
    aw.face->ChangeDFace(dog->gameObject(), StateDog::NearEnemies, false);
    dog->setDrowning(false);
    EXPECT_EQ(dog->currentState, StateDog::NearEnemies);
    dog->enemieNear = false;
    dog->setDrowning(false);
    EXPECT_EQ(dog->currentState, StateDog::Idle);
}

// The list is cut at the commas and the pieces are compared exactly. Spaces are not trimmed, so
// "PoiWater, Lava" holds " Lava" and misses, case counts, and an empty tag matches the empty piece
// in "a,,b".
TEST(Dog, TagListsMatchWholePiecesOnly) {
    struct Case {
        const char* tag;
        const char* list;
        bool match;
    } cases[] = {{"Lava", "PoiWater,Lava", true}, {"Lava", "PoiWater, Lava", false},
                 {"lava", "Lava", false},         {"", "a,,b", true},
                 {"Lav", "Lava", false},          {"Water", "Water", true}};
    for (const auto& c : cases)
        EXPECT_EQ(TagInList(c.tag, c.list), c.match) << c.tag << " in " << c.list;
}

// --- skins

TEST(DogSkins, TheSameStateShownAgainDrawsNoNewIdle) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    std::string first = AnimationOf(dog);
    // A copy of the generator, not a reference: it stays at this position while the world's own
    // generator would move on with any number drawn in the loop.
    Random before = aw.world->random();
    for (int i = 0; i < 20; ++i)
        aw.face->ChangeDFace(dog->gameObject(), StateDog::Idle, false);
    EXPECT_EQ(AnimationOf(dog), first);
    // Both generators give the same next number just when the twenty calls drew nothing. Comparing
    // the animation alone would miss a draw that happened to pick the same idle again.
    EXPECT_EQ(aw.world->random().NextU32(), before.NextU32());
}

TEST(DogSkins, IdleNamesBySkin) {
    struct Case {
        int skin;
        std::set<std::string> names;
    } cases[] = {
        {1, {"idle 1", "idle 2", "idle 3", "idle 4", "idle 5"}},
        {9, {"idle 1", "idle 2", "idle 3", "idle 4", "idle 5"}},
        {2, {"idle 1", "idle 2"}},
        {11, {"idle 1", "idle 2"}},
        {3, {"idle 1"}},
        {14, {"idle 1"}},
    };
    // Another state is shown between two idles because a repeated state draws nothing. With five
    // names drawn evenly, 60 rounds miss one of them in fewer than one run in 100,000.
    for (const auto& c : cases) {
        ActorWorld aw;
        aw.gcon->DogSkin = c.skin;
        DogController* dog = aw.Dog({0, 0});
        std::set<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            aw.face->ChangeDFace(dog->gameObject(), StateDog::BeHit, false);
            aw.face->ChangeDFace(dog->gameObject(), StateDog::Idle, false);
            seen.insert(AnimationOf(dog));
        }
        // Comparing whole sets catches a name that did not turn up as well as one the skin must
        // not use.
        EXPECT_EQ(seen, c.names) << "skin " << c.skin;
        EXPECT_EQ(RigOf(dog)->skeletonDataAsset.name, "dog:" + std::to_string(c.skin));
    }
}

// A bomb death and the alert use rigs shared by the skins, where the animation selects the skin;
// the other states here play on the skin's own rig, such as "dog:6" with "Drown".
TEST(DogSkins, BombAndAlertRigs) {
    struct Case {
        int skin;
        StateDog state;
        const char* set;
        const char* animation;
    } cases[] = {
        {8, StateDog::DieBomb, "dog_bomb", "black dog"}, {3, StateDog::DieBomb, "dog_bomb", "小熊猫"},
        {12, StateDog::NearEnemies, "dog_alert", "12"},  {1, StateDog::Win, "dog:1", "Win"},
        {6, StateDog::Drowning, "dog:6", "Drown"},       {4, StateDog::DieHit, "dog:4", "Hurt 2"},
    };
    for (const auto& c : cases) {
        ActorWorld aw;
        aw.gcon->DogSkin = c.skin;
        DogController* dog = aw.Dog({0, 0});
        aw.face->ChangeDFace(dog->gameObject(), c.state, false);
        EXPECT_EQ(RigOf(dog)->skeletonDataAsset.name, c.set) << c.skin;
        EXPECT_EQ(AnimationOf(dog), c.animation) << c.skin;
        EXPECT_EQ(RigOf(dog)->sortingOrder, 3);
    }
    // A number without a bomb animation gives an empty name instead of failing.
    EXPECT_EQ(ChangeDogFace::BombName(15), "");
}

TEST(DogSkins, PoisonDeathShowsTheSmokeRig) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    aw.Play();
    // The swap happens within the call: the normal rig is hidden and a second one plays the smoke,
    // so no step is needed before the checks.
    dog->poiDead();
    EXPECT_EQ(dog->currentState, StateDog::DiePoi);
    EXPECT_FALSE(dog->skeleton->gameObject()->activeSelf());
    ASSERT_TRUE(dog->diePoison->gameObject()->activeSelf());
    EXPECT_EQ(dog->diePoison->skeleton().animationName(), "Smoke");
}

// In these rows limit1 is 0.05 times the square of the dog's local scale: 0.2 at scale 2, 0.05 at
// 1 and 0.0125 at 0.5. limit2 follows the same square for skins 8 and 14, while skin 1 has half of
// that, 0.15 at scale 2.
TEST(DogSkins, LayoutScalesThePupilTravelWithTheDog) {
    struct Case {
        int skin;
        float scale, limit1, limit2;
        Vec2 eyeHole, rig;
    } cases[] = {
        {1, 2, 0.2f, 0.15f, {-0.421f, 2.505f}, {-0.03f, -2.175f}},
        {8, 1, 0.05f, 0.075f, {0.384f, 2.469f}, {-0.044f, -2.201f}},
        {14, 0.5f, 0.0125f, 0.01875f, {-0.298f, 3.259f}, {-0.033f, -2.34f}},
    };
    for (const auto& c : cases) {
        ActorWorld aw;
        aw.gcon->DogSkin = c.skin;
        Object* spot = aw.world->CreateObject("Dog Spot");
        spot->transform().SetLocalScale({kSpotScale, kSpotScale, 1});
        Object* d = aw.Spawn("dog", {0, 0}, spot);
        d->transform().SetLocalScale({c.scale, c.scale, 1});
        auto* dog = d->GetComponent<DogController>();
        // Read before CheckSkin, which moves the face relative to where it stands; the checks
        // below need the old place.
        Vec3 face0 = dog->face->transform().localPosition();
        dog->CheckSkin();
        EXPECT_NEAR(dog->limit1, c.limit1, 1e-6f) << c.skin;
        EXPECT_NEAR(dog->limit2, c.limit2, 1e-6f) << c.skin;
        EXPECT_EQ(dog->eyeHole->transform().localPosition().xy(), c.eyeHole);
        EXPECT_EQ(dog->skeleton->transform().localPosition().xy(), c.rig);
        EXPECT_EQ(dog->eyeL->transform().localPosition(), dog->middleEyeL->transform().localPosition());
        Vec3 face1 = dog->face->transform().localPosition();
        // The face moves against the rig's offset from (-0.03, -2.4). For skin 1 the rig sits at
        // -2.175, which is 0.225 higher, so the face goes down by 0.225 and keeps its x.
        EXPECT_NEAR(face1.x, face0.x - (c.rig.x + 0.03f), 1e-5f);
        EXPECT_NEAR(face1.y, face0.y - (c.rig.y + 2.4f), 1e-5f);
        // Skin 8 is the exception: its pupils are drawn outside the mask, those of the other two
        // inside it.
        auto want = c.skin == 8 ? SpriteMaskInteraction::VisibleOutsideMask
                                : SpriteMaskInteraction::VisibleInsideMask;
        EXPECT_EQ(dog->eyeL->GetComponent<SpriteRenderer>()->maskInteraction, want);
        EXPECT_EQ(dog->face->GetComponent<SpriteRenderer>()->sprite.name(),
                  "dog/face_" + std::to_string(c.skin));
    }
}

TEST(DogSkins, TheAlertFaceWearsTheSkinsEyeSprites) {
    ActorWorld aw;
    aw.gcon->DogSkin = 12;
    DogController* dog = aw.Dog({0, 0});
    aw.face->ChangeDFace(dog->gameObject(), StateDog::NearEnemies, false);
    EXPECT_EQ(dog->eyeHole->GetComponent<SpriteRenderer>()->sprite.name(), "dog/eyehole_12");
    EXPECT_EQ(dog->eyeR->GetComponent<SpriteRenderer>()->sprite.name(), "dog/pupil_12");
    EXPECT_TRUE(dog->eyeHole->activeSelf());
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

TEST(DogBody, TheBodyHasTheDogsSize) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    auto* capsule = dog->GetComponent<Collider2D>();
    // Both rounds share one world, so the round before play has to come first. The four points
    // then prove that starting the body changes neither the size nor the place of the shape.
    for (bool withBody : {false, true}) {
        if (withBody) {
            aw.Play();
            // Without gravity the step cannot drop the dog, since there is no ground here.
            aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
            dog->SetStates();
            aw.Step(0.05);
        }
        Vec2 at = dog->transform().position().xy();
        // The points put the top between 0.8 and 1.5 above the centre, the side less than 0.7 away
        // and the bottom more than 0.5 below.
        EXPECT_TRUE(capsule->OverlapPoint(at + Vec2{0, 0.8f})) << withBody;
        EXPECT_FALSE(capsule->OverlapPoint(at + Vec2{0, 1.5f})) << withBody;
        EXPECT_FALSE(capsule->OverlapPoint(at + Vec2{0.7f, 0})) << withBody;
        EXPECT_TRUE(capsule->OverlapPoint(at + Vec2{0, -0.5f})) << withBody;
    }
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

// The block's top is at -6, which is 0.65 below the dog's centre. A body of another size would
// settle higher or lower than the 0.1 allowed, and a missing one would fall through.
TEST(DogBody, StandsOnTheGroundWhereItWasPut) {
    ActorWorld aw;
    aw.gcon->_Gravity = 1.5f;
    DogController* dog = aw.Dog({0, -5.35f});
    aw.Box("Block", {0, -6.5f}, {11, 1}, false);
    aw.Play();
    dog->SetStates();
    aw.Step(1);
    EXPECT_NEAR(dog->transform().position().y, -5.35f, 0.1f);
    EXPECT_NEAR(dog->transform().position().x, 0, 0.05f);
}

}  // namespace
}  // namespace pv::test
