// The hard-mode bee: roles by number, the pull towards one unit above the dog, the learned sidestep, the
// geometric retreat, weights at contact and the sting through the physics.
#include <vector>

#include "actor_world.h"
#include "actors/bees/bee_controller2.h"
#include "drawing/drawing_manager.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/target_joint2d.h"
#include "platform/render/sprite_renderer.h"

namespace pv::test {
namespace {

// Compares each axis by itself within 0.0001; the text names the case when a table row fails.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// An actor world with hard bees in hives, a drawn line and the drawing manager's points.
struct HardWorld {
    ActorWorld aw;
    DrawingManager* drawing = nullptr;
    Object* line = nullptr;
    // The corners of the drawn line in order. Its object stays at the origin, so these are world
    // positions too, and the third one, (6, 2), is where the outline bee is expected to be pulled.
    std::vector<Vec2> outline{{4, 2}, {5, 2}, {6, 2}, {7, 2}, {7, 1.6f}, {6, 1.6f}, {5, 1.6f}, {4, 1.6f}};

    HardWorld() {
        drawing = aw.world->CreateObject("DrawingManager")->AddComponent<DrawingManager>();
        // The drawing manager's points run along the middle of the line. The first of them, (4,
        // 1.8), is the goal of bee 1 during its role.
        drawing->newVerticies = {{4, 1.8f}, {7, 1.8f}};
        line = aw.world->CreateObject("Drawing1");
        line->SetTag("Drawing");
        line->AddComponent<PolygonCollider2D>()->SetPoints(outline);
        // The line's own joint starts switched off; the retreat of bee 1 turns it on for a short
        // time.
        line->AddComponent<TargetJoint2D>()->SetEnabled(false);
        aw.gcon->DrewLines.emplace_back(line);
    }

    // Builds a hive and a bee as its child and registers the bee with the controller. The number
    // counts from 1 and the place in the box from 0, so bee 6 has _idInBox 5. Launch must follow
    // before the bee flies.
    BeeController2* Bee(Vec2 hiveAt, int id, bool hiveFlipped = false) {
        Object* hive = aw.world->CreateObject("Hive");
        hive->transform().SetPosition({hiveAt.x, hiveAt.y, 0});
        hive->AddComponent<SpriteRenderer>()->flipX = hiveFlipped;
        Object* b = aw.Spawn("levels/actors/hard_bee", hiveAt, hive);
        // The local zero puts the bee exactly on its hive.
        b->transform().SetLocalPosition({0, 0, 0});
        auto* bee = b->GetComponent<BeeController2>();
        bee->_idBee = id;
        bee->_idInBox = id - 1;
        bee->left = hiveFlipped;
        aw.gcon->Enemies.push_back(b);
        return bee;
    }
    // Resets, hides and starts it the way the level controller does.
    void Launch(BeeController2* bee) {
        bee->ResetPos();
        bee->gameObject()->SetActive(false);
        bee->gameObject()->SetActive(true);
        // Comes last, when the bee has been reset and is active again.
        bee->StartAttack();
    }
};

// Looks once at 0.5 s, while the roles are on, and once at 2.1 s, just after they end. Bees 1 and
// 3 are pulled to the line first; the others go for the dog from the start, 5 and 6 with a fixed
// sidestep direction.
TEST(HardBee, RolesByNumberLastTwoSecondsThenEveryBeeGoesForOneUnitAboveItsDog) {
    struct Case {
        int id;
        bool exception, lineAttack, constant;
        int constOrientation;
        const char* early;  // "first point", "outline" or "dog"
    } cases[] = {
        {1, true, false, false, 0, "first point"}, {2, false, false, false, 0, "dog"},
        {3, false, true, false, 0, "outline"},     {4, false, false, false, 0, "dog"},
        {5, false, false, true, 1, "dog"},         {6, false, false, true, 2, "dog"},
    };
    for (const auto& c : cases) {
        HardWorld hw;
        // The dog is far below, so the bee cannot arrive within the two seconds and the pull point
        // is watched without any contact with it.
        DogController* dog = hw.aw.Dog({0, -30});
        hw.aw.Play();
        BeeController2* bee = hw.Bee({-3, 3}, c.id);
        hw.Launch(bee);
        std::string what = "bee " + std::to_string(c.id);
        float mass = bee->rigidbody()->mass();
        // The starting mass is drawn at launch as a whole number from 2 to 9.
        EXPECT_TRUE(mass >= 2 && mass <= 9 && mass == std::floor(mass)) << what << " mass " << mass;
        hw.aw.Step(0.5);
        EXPECT_TRUE(bee->_Flying) << what;
        EXPECT_EQ(bee->isException, c.exception) << what;
        EXPECT_EQ(bee->isLineAttack, c.lineAttack) << what;
        EXPECT_EQ(bee->isConstOrien, c.constant) << what;
        EXPECT_EQ(bee->constOrrien, c.constOrientation) << what;
        EXPECT_TRUE(bee->orrientation == 1 || bee->orrientation == 2) << what;
        // Taken once and used for both looks, which holds because the dog stays where it was put:
        // SetStates is not called here.
        Vec2 above = dog->transform().position().xy() + Vec2{0, 1};
        Vec2 early = std::string(c.early) == "first point" ? Vec2{4, 1.8f}
                     : std::string(c.early) == "outline"   ? hw.outline[2]
                                                           : above;
        ExpectNear(bee->PullPoint(), early, what + " during its role");
        hw.aw.Step(1.6);
        EXPECT_FALSE(bee->isException || bee->isLineAttack) << what;
        ExpectNear(bee->PullPoint(), above, what + " after its role");
        // The target is the dog itself. The one unit of height belongs to the pull point alone.
        EXPECT_EQ(bee->Target.Get(), dog->gameObject()) << what;
    }
}

TEST(HardBee, TheRoleTimerEndsTheRolesAlsoWhenTheLevelStopsPlaying) {
    HardWorld hw;
    hw.aw.Dog({0, -30});
    hw.aw.Play();
    BeeController2* bee = hw.Bee({-3, 3}, 1);
    hw.Launch(bee);
    hw.aw.Step(0.5);
    hw.aw.gcon->playing = false;
    // With the time scale at 0 a timer on scaled time would stand still. The role still ends
    // between 0.5 s and 2.1 s, so its timer has to run on unscaled time.
    hw.aw.world->time().timeScale = 0;
    hw.aw.Step(1.6);
    EXPECT_FALSE(bee->isException);
}

TEST(HardBee, TheBeeOutlinePointStaysWhenTheLineIsGone) {
    HardWorld hw;
    hw.aw.Dog({0, -30});
    hw.aw.Play();
    BeeController2* bee = hw.Bee({-3, 3}, 3);
    hw.Launch(bee);
    hw.aw.Step(0.5);
    Vec2 before = bee->PullPoint();
    // Removed at once and not at the end of a frame, so the very next step finds no line. One
    // second after launch the role is still on, and the bee has to use the point it remembers.
    hw.aw.world->DestroyImmediate(hw.line);
    hw.aw.Step(0.5);
    ExpectNear(bee->PullPoint(), before, "kept");
}

// Both dogs are equally far from the hives and the bees carry a number without a role, so neither
// distance nor the line favours one dog.
TEST(HardBee, AWithSeveralDogsEachBeeKeepsTheDogItDrewAtRandom) {
    HardWorld hw;
    DogController* a = hw.aw.Dog({-20, -30});
    DogController* b = hw.aw.Dog({20, -30});
    hw.aw.Play();
    std::vector<BeeController2*> bees;
    for (int i = 0; i < 12; ++i) {
        bees.push_back(hw.Bee({0, 3}, 2));
        hw.Launch(bees.back());
    }
    hw.aw.Step(0.1);
    std::vector<Object*> first;
    for (auto* bee : bees)
        first.push_back(bee->Target.Get());
    int onA = static_cast<int>(std::count(first.begin(), first.end(), a->gameObject()));
    // Both dogs must have been chosen. With even draws, twelve bees agree on one dog once in 2048
    // runs.
    EXPECT_GT(onA, 0);
    EXPECT_LT(onA, 12) << "some went for " << b->gameObject()->name;
    // Retreats and time change nothing.
    for (auto* bee : bees)
        bee->StartSequence(bee->_bouncBack2(1, 2));
    hw.aw.Step(1.0);
    for (size_t i = 0; i < bees.size(); ++i)
        EXPECT_EQ(bees[i]->Target.Get(), first[i]);
}

// The angle is that of the way from the bee to the pull point, in degrees: from (2, 1) to the
// origin it is -153.435. The vector points the opposite way and is scaled so that its longer axis
// equals the distance: (2, 1) at distance 1 gives (1, 0.5), which is longer than 1 as a whole.
TEST(HardBee, RetreatAngleAndLine) {
    struct Case {
        Vec2 bee, pull;
        float distance;
        float angle;
        Vec2 r;
    } cases[] = {
        {{-2, 0}, {0, 0}, 1, 0, {-1, 0}},                  // left: straight on to the left
        {{0, 2}, {0, 0}, 1, -90, {0, 1}},                  // above: up
        {{0, -2}, {0, 0}, 1.5f, 90, {0, -1.5f}},           // below: down
        {{2, 1}, {0, 0}, 1, -153.435f, {1, 0.5f}},         // right and a little up: along the line
        {{-2, -1}, {0, 0}, 1, 26.565f, {-1, -0.5f}},       // left and a little down
        {{3, 5}, {1, 1}, 2, -116.565f, {1, 2}},            // mostly above, off the origin
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BeeController2::RetreatAngle(c.bee, c.pull), c.angle, 1e-3f) << c.bee.x << "," << c.bee.y;
        ExpectNear(BeeController2::RetreatVector(c.bee, c.pull, c.distance), c.r, "retreat");
    }
}

// The size of the angle selects a column with bounds at 30, 60, 120 and 150, a negative angle
// mirrors x, and orientation 2 is the exact opposite of 1. Any other orientation tried here leaves
// the point as it is.
TEST(HardBee, SidestepTable) {
    // Two different lengths, so that swapped axes are noticed. The start point is off the origin
    // to show that the step is added to it: angle 10 with orientation 1 leads from (0.25, -0.5) to
    // (0.25, 2).
    const float X = 1.5f, Y = 2.5f;
    struct Case {
        int o;
        float angle;
        Vec2 change;
    } cases[] = {
        {1, 10, {0, Y}},   {1, 45, {-X, Y}},  {1, 90, {-X, 0}},  {1, 135, {-X, -Y}},  {1, 170, {0, -Y}},
        {1, -10, {0, Y}},  {1, -45, {X, Y}},  {1, -90, {X, 0}},  {1, -135, {X, -Y}},  {1, -170, {0, -Y}},
        {2, 10, {0, -Y}},  {2, 45, {X, -Y}},  {2, 90, {X, 0}},   {2, 135, {X, Y}},    {2, 170, {0, Y}},
        {2, -10, {0, -Y}}, {2, -45, {-X, -Y}}, {2, -90, {-X, 0}}, {2, -135, {-X, Y}}, {2, -170, {0, Y}},
        // Lower bounds belong to their column, upper bounds to the next.
        {1, 30, {-X, Y}},  {1, 60, {-X, 0}},  {1, 120, {-X, -Y}}, {1, 150, {0, -Y}},  {1, 0, {0, Y}},
        {0, 90, {0, 0}},   {3, 45, {0, 0}},
    };
    for (const auto& c : cases)
        ExpectNear(BeeController2::Sidestep({0.25f, -0.5f}, c.angle, c.o, X, Y),
                   Vec2{0.25f, -0.5f} + c.change,
                   "o " + std::to_string(c.o) + " angle " + std::to_string(c.angle));
}

// A retreat has three phases: pushed straight away with the joint off, moved sideways by 0.17 s,
// pulled again by 0.32 s. The bee is left of its pull point, angle 0, so orientation 1 slides it
// up and 2 down.
TEST(HardBee, TheRetreatPushesAwaySlidesAroundAndPullsAgain) {
    struct Case {
        int id, orientation;
        Vec2 at;
        bool slideUp;  // else down
    } cases[] = {{2, 1, {-2, 0}, true}, {2, 2, {-2, 0}, false}, {1, 1, {-2, 0}, true}};
    for (const auto& c : cases) {
        HardWorld hw;
        hw.aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
        hw.aw.Dog({0, -30});
        hw.aw.Play();
        BeeController2* bee = hw.Bee({-20, 20}, c.id);
        hw.Launch(bee);
        hw.aw.Step(0.5);
        // At 0.5 s bee 1 would still be in its role, so the role is ended by hand to give all rows
        // the same starting point.
        bee->isException = false;
        bee->transform().SetPosition({c.at.x, c.at.y, 0});
        bee->targetJoint->SetTarget({0, 0});
        bee->orrientation = c.orientation;
        bee->StartSequence(bee->_bouncBack2(1, 2));
        std::string what = "bee " + std::to_string(c.id) + " o " + std::to_string(c.orientation);
        // Read without a step: the sequence runs up to its first wait as soon as it is started, so
        // the push is already there.
        Vec2 v = bee->rigidbody()->velocity();
        EXPECT_FALSE(bee->targetJoint->enabled()) << what;
        // The push lies between the two numbers given to _bouncBack2 and points left, away from
        // the pull point, with no part of it up or down.
        EXPECT_TRUE(v.x <= -1 && v.x >= -2 && std::fabs(v.y) < 1e-4f) << what << " " << v.x << "," << v.y;
        auto* lineJoint = hw.line->GetComponent<TargetJoint2D>();
        // Bee 1 alone drags the line along. For the other bee the line's joint has to stay off.
        EXPECT_EQ(lineJoint->enabled(), c.id == 1) << what;
        if (c.id == 1) {
            ExpectNear(lineJoint->target(), v, what + " the line is pulled to the retreat vector");
        }
        hw.aw.Step(0.17);
        Vec2 side = bee->rigidbody()->velocity();
        EXPECT_TRUE(c.slideUp ? side.y >= 1 : side.y <= -1) << what << " " << side.y;
        hw.aw.Step(0.15);
        EXPECT_TRUE(bee->targetJoint->enabled()) << what;
        EXPECT_FALSE(lineJoint->enabled()) << what;
    }
}

TEST(HardBee, ContactsSetWeightAndLearnTheSidestepPerObstacle) {
    HardWorld hw;
    hw.aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
    hw.aw.Dog({0, -30});
    hw.aw.Play();
    Object* rock = hw.aw.Box("Block", {30, 30}, {1, 1}, false);
    Object* wall = hw.aw.Box("Wall", {-30, 30}, {1, 1}, false);
    BeeController2* bee = hw.Bee({-20, 20}, 2);
    BeeController2* heavy = hw.Bee({20, 20}, 5);
    hw.Launch(bee);
    hw.Launch(heavy);
    // Past the two seconds, so the roles are over. No step follows in this test, which keeps the
    // later phases of the retreats from changing what is checked.
    hw.aw.Step(2.2);
    // From here on the contacts are scripted: what the flight met so far is forgotten.
    for (auto* b : {bee, heavy}) {
        b->currentColi.clear();
        b->prevPosition = {};
        b->foundOrientation = false;
    }
    // Sets the bee's place and its pull point together. With the pull point at the origin, the
    // distance that the learning compares is simply the bee's distance from (0, 0).
    auto place = [&](BeeController2* b, Vec2 at) {
        b->transform().SetPosition({at.x, at.y, 0});
        b->targetJoint->SetTarget({0, 0});
    };

    // The first contact with an obstacle remembers the place and tries the other direction.
    place(bee, {-4, 0});
    bee->orrientation = 1;
    bee->OnCollisionEnter2D(ContactWith(rock));
    // There is nothing to compare at the first contact, so the direction is flipped as a trial and
    // the question stays open until the second one.
    EXPECT_EQ(bee->orrientation, 2);
    ExpectNear(bee->prevPosition, {-4, 0}, "remembered");
    EXPECT_FALSE(bee->foundOrientation);
    float m = bee->rigidbody()->mass();
    // A contact gives a new mass, from 5 to 10 instead of the 2 to 9 of the launch.
    EXPECT_TRUE(m >= 5 && m <= 10) << m;
    EXPECT_FLOAT_EQ(bee->targetJoint->maxForce(), 150);
    EXPECT_FALSE(bee->targetJoint->enabled()) << "a hit-list contact retreats";
    // The second contact is nearer the pull point: the direction helped and is kept.
    place(bee, {-3, 0});
    bee->OnCollisionEnter2D(ContactWith(rock));
    // Distance 3 against the remembered 4 counts as progress, so 2 stays. Clearing the remembered
    // place lets the next obstacle start afresh.
    EXPECT_EQ(bee->orrientation, 2);
    EXPECT_TRUE(bee->foundOrientation);
    ExpectNear(bee->prevPosition, {0, 0}, "cleared");
    // Settled: further contacts with the same obstacle learn nothing.
    bee->OnCollisionEnter2D(ContactWith(rock));
    EXPECT_EQ(bee->orrientation, 2);
    // A new obstacle starts over; farther on the second contact, the direction flips back.
    place(bee, {-3, 0});
    bee->OnCollisionEnter2D(ContactWith(wall));
    EXPECT_EQ(bee->orrientation, 1);
    // Obstacles are told apart by tag, not by object, so two blocks with the same tag would count
    // as one.
    EXPECT_EQ(bee->currentColi, "Wall");
    place(bee, {-5, 0});
    bee->OnCollisionEnter2D(ContactWith(wall));
    // The distance grew from 3 to 5, so the trial direction 1 is given up. This settles the
    // question just as progress does.
    EXPECT_EQ(bee->orrientation, 2) << "flipped to 1 at the first contact and, having gone farther, back";
    EXPECT_TRUE(bee->foundOrientation);

    // Bees 5 and 6 turn heavy and keep their direction against the line.
    Object* drawnLine = hw.aw.Box("OnDraw", {0, 40}, {1, 1}, false);
    for (int i = 0; i < 4; ++i) {
        // The wrong direction is set before each of the four contacts. Learning would flip it on
        // some and leave it on others, while bee 5 has to return to its fixed 1 on all of them.
        heavy->orrientation = 2;
        heavy->OnCollisionEnter2D(ContactWith(drawnLine));
        EXPECT_EQ(heavy->orrientation, 1);
    }
    EXPECT_FLOAT_EQ(heavy->rigidbody()->mass(), 50);
    EXPECT_FLOAT_EQ(heavy->targetJoint->maxForce(), 200);
    EXPECT_EQ(heavy->currentColi, "OnDraw");
    // Leaving the line for something outside the hit list only changes the remembered tag.
    heavy->targetJoint->SetEnabled(true);
    heavy->OnCollisionEnter2D(ContactWith(wall));
    EXPECT_EQ(heavy->currentColi, "Wall");
    EXPECT_TRUE(heavy->targetJoint->enabled());
}

// The one test here in which the sting comes from a real collision, so flight, contact and the
// dog's own reaction have to work together.
TEST(HardBee, ItStingsTheDogThroughThePhysicsAndTheWinStopsIt) {
    HardWorld hw;
    DogController* dog = hw.aw.Dog({0, -1});
    hw.aw.Box("Block", {0, -2.3f}, {8, 0.5f}, false);
    hw.aw.Play();
    dog->SetStates();
    BeeController2* bee = hw.Bee({-3, 3}, 2);
    hw.Launch(bee);
    // Runs for 400 / 60, about 6.7 s at most, and stops as soon as the dog is hit.
    for (int i = 0; i < 400 && dog->alive; ++i)
        hw.aw.Step(1.0 / 60);
    EXPECT_FALSE(dog->alive);
    EXPECT_TRUE(dog->behit);
    bee->EndAttack();
    EXPECT_FALSE(bee->_Flying);
    // All movement is locked, so the bee hangs where the win found it instead of falling.
    EXPECT_EQ(bee->rigidbody()->constraints(), RigidbodyConstraints2D::FreezeAll);
}

// Both areas end the flight. Water leaves the bee alive with a gravity of 1, so it drops; a deadly
// area also takes its body out of the simulation.
TEST(HardBee, WaterMakesItFallAndADeadlyAreaKillsIt) {
    struct Case {
        const char* tag;
        bool dies;
    } cases[] = {{"Water", false}, {"Lava", true}};
    for (const auto& c : cases) {
        HardWorld hw;
        hw.aw.Dog({0, -30});
        hw.aw.Play();
        BeeController2* bee = hw.Bee({-3, 3}, 2);
        hw.Launch(bee);
        // The bee has to be flying first, or the check that the area ended its flight would prove
        // nothing.
        hw.aw.Step(0.5);
        Object* area = hw.aw.Box(c.tag, {-3, 3}, {1, 1}, true);
        bee->OnTriggerEnter2D(*area->GetComponent<Collider2D>());
        EXPECT_FALSE(bee->_Flying) << c.tag;
        EXPECT_EQ(bee->_alive, !c.dies) << c.tag;
        EXPECT_EQ(bee->rigidbody()->simulated(), !c.dies) << c.tag;
        if (!c.dies) {
            EXPECT_FLOAT_EQ(bee->rigidbody()->gravityScale(), 1);
        }
    }
}

}  // namespace
}  // namespace pv::test
