// The normal-mode bee: targets, the hive exit, speeds, retreats, stings, water, death and the drift bound.
#include <vector>

#include "actor_world.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/collision2d.h"

namespace pv::test {
namespace {

// Checks the bee against a real world, partly by calling its collision, trigger and retreat
// handlers directly and partly by stepping frames so that sequences and physics run. Dogs are
// placed and Play() is called before StartAttack(). Results are read from the bee's own flags,
// chiefly _Flying, _bouncing and _alive. Worlds are built afresh for each test or table case, so
// no state carries over.
TEST(Bee, WithOneDogThatDogIsAlwaysTheTarget) {
    ActorWorld aw;
    DogController* dog = aw.Dog({3, 0});
    BeeController* bee = aw.Bee({-3, 4});
    bee->ResetPos();
    EXPECT_EQ(bee->Target.Get(), dog->gameObject());
    aw.Play();
    aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
    dog->SetStates();
    bee->gameObject()->SetActive(true);
    bee->StartAttack();
    aw.Step(2);
    EXPECT_EQ(bee->Target.Get(), dog->gameObject());
}

TEST(Bee, TwoDogsSwitchToTheNearerAtTheNextRetreatAndKeepTheCurrentOnATie) {
    // With the bee at the origin, the first case compares distances 6 and 2 and must switch; the
    // second compares 4 and 4 and must keep the current target.
    struct Case {
        Vec2 far, near;
        bool switches;
    } cases[] = {{{6, 0}, {-2, 0}, true}, {{4, 0}, {-4, 0}, false}};
    for (const auto& c : cases) {
        ActorWorld aw;
        aw.Play();
        DogController* a = aw.Dog(c.far);
        DogController* b = aw.Dog(c.near);
        BeeController* bee = aw.Bee({0, 0});
        // The target and speed are set by hand because StartAttack is not called here. Starting on
        // the first dog means that only the retreat can cause a switch.
        bee->Target = a->gameObject();
        bee->curSpeed = 250;
        bee->StartSequence(bee->_bouncBack());
        EXPECT_EQ(bee->Target.Get(), a->gameObject()) << "chosen only when the retreat ends";
        aw.Step(0.35);
        EXPECT_FALSE(bee->_bouncing);
        EXPECT_EQ(bee->Target.Get(), c.switches ? b->gameObject() : a->gameObject()) << c.near.x;
    }
}

TEST(Bee, TheFirstBeeLeavesAtOnceAndChasesAboutAHundredthOfASecondLater) {
    ActorWorld aw;
    aw.Dog({0, -5});
    BeeController* first = aw.Bee({2, 5}, 1);
    BeeController* third = aw.Bee({-2, 5}, 3);
    // Mirrors the first bee's exit, so it ends at +1.8 in hive coordinates while the third bee
    // heads for -1.8.
    first->left = true;
    aw.Play();
    for (auto* b : {first, third}) {
        b->ResetPos();
        b->gameObject()->SetActive(true);
        b->StartAttack();
    }
    EXPECT_FLOAT_EQ(first->waitTime, 0);
    EXPECT_FLOAT_EQ(third->waitTime, 0.3f);
    EXPECT_TRUE(first->_flyingToFirstTarget);
    // With no wait, one frame completes the exit and places the bee at its end point. The chase
    // starts a frame later, since a 1/60 s step already covers the short delay.
    aw.Step(1.0 / 60);
    EXPECT_EQ(first->transform().localPosition(), (Vec3{1.8f, 0, 0}));
    EXPECT_FALSE(first->_flyingToFirstTarget);
    EXPECT_FALSE(first->_Flying);
    aw.Step(1.0 / 60);
    EXPECT_TRUE(first->_Flying);
    EXPECT_FALSE(first->GetComponent<CapsuleCollider2D>()->isTrigger());
    EXPECT_FALSE(third->_Flying);
    EXPECT_LT(third->transform().localPosition().x, 0);  // its hive is not mirrored: it leaves to the left
    // The third bee passes through for the first third of its 0.3 s exit, then is solid.
    aw.Step(0.05);
    // Five frames have passed, about 0.083 s, which is still inside the first 0.1 s of the exit.
    // The next six bring it to about 0.183 s, well past that point.
    EXPECT_TRUE(third->GetComponent<CapsuleCollider2D>()->isTrigger());
    aw.Step(0.1);
    EXPECT_FALSE(third->GetComponent<CapsuleCollider2D>()->isTrigger());
    // Carries on from the eleven frames already stepped. The limit of 1 s ends the loop if the
    // chase never starts, and the check below then fails. The expected 0.31 is the 0.3 s exit plus
    // the hundredth of a second; the tolerance is just under two frames.
    double t = 2.0 / 60 + 0.15;
    while (!third->_Flying && t < 1) {
        aw.Step(1.0 / 60);
        t += 1.0 / 60;
    }
    EXPECT_NEAR(t, 0.31, 0.03);
    EXPECT_NEAR(third->transform().localPosition().x, -1.8f, 0.05f);
}

TEST(Bee, ABeeThatDiesOrDrownsDuringItsExitStaysOutOfTheAttack) {
    for (const char* tag : {"Lava", "Water"}) {
        ActorWorld aw;
        aw.Dog({0, -5});
        // Bee 3 has a 0.3 s exit, so it is still leaving after the 0.1 s step. The first bee would
        // already be chasing.
        BeeController* bee = aw.Bee({0, 5}, 3);
        aw.Play();
        bee->StartAttack();
        aw.Step(0.1);
        ASSERT_TRUE(bee->_flyingToFirstTarget);
        // The area lies far from the bee, so the direct handler call below is the only contact.
        // The 0.5 s that follow run past the normal end of the exit, when the chase would
        // otherwise begin.
        Object* area = aw.Box(tag, {8, 8}, {1, 1}, true);
        bee->OnTriggerEnter2D(*area->GetComponent<Collider2D>());
        aw.Step(0.5);
        EXPECT_FALSE(bee->_Flying) << tag;
        EXPECT_EQ(bee->_alive, std::string(tag) == "Water") << tag;
    }
}

TEST(Bee, SpeedFactors) {
    // The special factor replaces the first bee's bonus and is not multiplied with it: bee 1 as a
    // special bee flies at 250 * 1.5 = 375, not at 250 * 1.25 * 1.5.
    struct Case {
        int id;
        bool special;
        float factor;
    } cases[] = {{1, false, 1.25f}, {2, false, 1}, {5, false, 1}, {1, true, 1.5f}, {3, true, 1.5f}};
    for (const auto& c : cases) {
        ActorWorld aw;
        aw.Dog({0, -5});
        BeeController* bee = aw.Bee({0, 5}, c.id);
        bee->specialBee = c.special;
        aw.Play();
        bee->StartAttack();
        EXPECT_FLOAT_EQ(bee->curSpeed, 250 * c.factor) << c.id << " " << c.special;
    }
}

TEST(Bee, ChasesAtItsSpeedWithJitter) {
    ActorWorld aw;
    aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
    aw.Dog({0, -6});
    // Bee 2 has a speed factor of 1, which keeps the plain 250 in the bound below.
    BeeController* bee = aw.Bee({0, 6}, 2);
    aw.Play();
    bee->StartAttack();
    aw.Step(0.5);
    ASSERT_TRUE(bee->_Flying);
    float sum = 0;
    int n = 0;
    for (int i = 0; i < 30; ++i) {
        aw.Step(1.0 / 60);
        Vec2 v = bee->rigidbody()->velocity();
        // The limit works out at 250 * 0.02 * 2, or 10 units per second, with a sliver added for
        // float rounding.
        EXPECT_LE(v.Length(), 250 * 0.02f * 2.0001f);  // |d - j| is at most 2
        sum += v.y;
        ++n;
    }
    // Single frames may point elsewhere because of the jitter, so only the mean of 30 is tested
    // for direction.
    EXPECT_LT(sum / n, -1.0f);  // on average towards the dog below
}

TEST(Bee, ContactsOutsideTheHitListNeitherRetreatNorSting) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    BeeController* bee = aw.Bee({0, 5});
    aw.Play();
    dog->SetStates();
    bee->StartAttack();
    aw.Step(0.1);
    Object* wall = aw.Box("Untagged", {4, 4}, {1, 1}, false);
    bee->OnCollisionEnter2D(ContactWith(wall));
    EXPECT_FALSE(bee->_bouncing);
    // The dog itself under a tag that is not listed is not stung either.
    dog->gameObject()->SetTag("Friend");
    bee->OnCollisionEnter2D(ContactWith(dog->gameObject()));
    EXPECT_FALSE(bee->_bouncing);
    EXPECT_TRUE(dog->alive);
    // Under "Dogs" it stings and retreats in the same call.
    dog->gameObject()->SetTag("Dogs");
    bee->OnCollisionEnter2D(ContactWith(dog->gameObject()));
    EXPECT_TRUE(bee->_bouncing);
    EXPECT_FALSE(dog->alive);
    EXPECT_EQ(dog->currentState, StateDog::BeHit);
}

TEST(Bee, ContactsDuringPreparationAreIgnored) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, 0});
    BeeController* bee = aw.Bee({0, 5});
    // Play() is left out on purpose, as it would clear the `prepare` flag this test depends on.
    aw.Step(1.0 / 60);
    ASSERT_TRUE(aw.gcon->prepare);
    bee->OnCollisionEnter2D(ContactWith(dog->gameObject()));
    EXPECT_FALSE(bee->_bouncing);
    EXPECT_TRUE(dog->alive);
}

TEST(Bee, AChasingBeeStingsTheDogThroughThePhysics) {
    ActorWorld aw;
    DogController* dog = aw.Dog({0, -1});
    // A floor for the dog, since gravity stays on here; its top edge is at -2.3 + 0.25 = -2.05.
    aw.Box("Block", {0, -2.3f}, {8, 0.5f}, false);
    BeeController* bee = aw.Bee({0, 4}, 1);
    aw.Play();
    dog->SetStates();
    bee->StartAttack();
    // Allows up to 300 frames, or 5 s, and stops at the sting so that the later wait is measured
    // from it.
    for (int i = 0; i < 300 && dog->alive; ++i)
        aw.Step(1.0 / 60);
    EXPECT_FALSE(dog->alive);
    EXPECT_TRUE(dog->behit);
    // Gives the lose request time to arrive; the count must be exactly one, even if the bee
    // touches the dog again meanwhile.
    aw.Step(0.6);
    EXPECT_EQ(dog->loseRequests(), 1);
}

TEST(Bee, WaterMakesItFallForGood) {
    ActorWorld aw;
    aw.Dog({0, -5});
    BeeController* bee = aw.Bee({0, 5});
    aw.Play();
    bee->StartAttack();
    aw.Step(0.1);
    Object* water = aw.Box("Water", {0, 0}, {2, 2}, true);
    bee->OnTriggerEnter2D(*water->GetComponent<Collider2D>());
    EXPECT_FALSE(bee->_Flying);
    EXPECT_EQ(bee->rigidbody()->gravityScale(), 1);
    EXPECT_EQ(bee->rigidbody()->velocity(), (Vec2{0, 0}));
    // A retreat started after the water must still finish, but its end must not put the bee back
    // into flight.
    bee->StartSequence(bee->_bouncBack());
    aw.Step(0.4);
    EXPECT_FALSE(bee->_bouncing);
    EXPECT_FALSE(bee->_Flying);
}

TEST(Bee, ADeadlyAreaKillsItWithABlastAndItIgnoresEverythingAfter) {
    ActorWorld aw;
    // Keeps the crate and the bee from falling, so the crate's sideways speed can be put down to
    // the blast.
    aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
    DogController* dog = aw.Dog({0, -6});
    BeeController* bee = aw.Bee({0, 5});
    Object* crate = aw.world->CreateObject("Crate");
    crate->transform().SetPosition({1, 5, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    aw.Play();
    bee->StartAttack();
    aw.Step(0.1);
    ASSERT_TRUE(bee->_Flying);
    // Undoes the exit movement and puts the bee back at (0, 5), one unit left of the crate, so a
    // push away from it has positive x.
    bee->transform().SetLocalPosition({0, 0, 0});
    Object* lava = aw.Box("Lava", {0, 5}, {1, 1}, true);
    bee->OnTriggerEnter2D(*lava->GetComponent<Collider2D>());
    EXPECT_FALSE(bee->_alive);
    EXPECT_FALSE(bee->_Flying);
    EXPECT_FALSE(bee->bee->activeSelf());
    EXPECT_TRUE(bee->smoke->activeSelf());
    EXPECT_EQ(bee->smoke->GetComponent<SkeletonAnimation>()->skeleton().animationName(), "Smoke");
    EXPECT_FALSE(bee->rigidbody()->simulated());
    aw.Step(0.05);
    EXPECT_GT(crate->GetComponent<Rigidbody2D>()->velocity().x, 0);  // pushed away from the bee
    bee->OnCollisionEnter2D(ContactWith(dog->gameObject()));
    EXPECT_FALSE(bee->_bouncing);
    EXPECT_TRUE(dog->alive);
}

TEST(Bee, TheRightDriftGrowsByTenToTwentyAndFallsBackAfterPassingTwenty) {
    ActorWorld aw;
    aw.Play();
    aw.Dog({0, -5});
    BeeController* bee = aw.Bee({0, 5});
    bee->ResetPos();
    bee->runRight = true;
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        float before = bee->dirChange;
        bee->StartSequence(bee->_bouncBack());
        // Read before any frame is stepped: the retreat changes the drift as soon as the sequence
        // starts.
        seen.push_back(bee->dirChange);
        // The value from before the retreat decides. Drifts of 0, 15 and 30 are followed by 0,
        // because 30 is over 20, while exactly 20 would still grow. The drift can therefore reach
        // 40 but not pass it.
        if (before > 20) {
            EXPECT_EQ(bee->dirChange, 0) << i;
        } else {
            EXPECT_GE(bee->dirChange - before, 10) << i;
            EXPECT_LE(bee->dirChange - before, 20) << i;
        }
        // Lets this retreat end before the next one begins.
        aw.Step(0.35);
    }
    // Makes sure that the reset really happened. Growing by at least 10 each time, the drift
    // passes 20 within three retreats from 0, so twelve are enough to see it.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.0f), seen.end());
}

TEST(Bee, TheWinStopsAndFreezesIt) {
    ActorWorld aw;
    aw.Dog({0, -5});
    BeeController* bee = aw.Bee({0, 5});
    aw.Play();
    bee->StartAttack();
    // The first bee leaves without a wait, so 0.2 s is enough for it to be chasing before the win
    // stops it.
    aw.Step(0.2);
    ASSERT_TRUE(bee->_Flying);
    bee->EndAttack();
    EXPECT_FALSE(bee->_Flying);
    EXPECT_EQ(bee->rigidbody()->constraints(), RigidbodyConstraints2D::FreezeAll);
}

}  // namespace
}  // namespace pv::test
