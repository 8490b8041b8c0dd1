// The special bees on the shipped templates: the shooting bee's path, stops and close attack, its stinger
// shots against the line, a block and the dog, and the king and red bee leaving the first hive.
#include <cmath>
#include <string>
#include <vector>

#include "actor_world.h"
#include "actors/bees/bee_bullet.h"
#include "actors/bees/green_bee.h"
#include "actors/bees/hard_bee_controller.h"
#include "level/level_containter.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace pv::test {
namespace {

// An actor world with a level assembly holding one hive, and event lines recorded.
struct SpecialWorld {
    ActorWorld aw;
    LevelContainter* lcon = nullptr;
    Object* hive = nullptr;

    SpecialWorld() {
        // Recording is switched on before anything is created or stepped, because Lines and
        // StepUntil see only what has been recorded.
        aw.world->events().SetRecording(true);
        lcon = aw.world->CreateObject("LevelContainter")->AddComponent<LevelContainter>();
        hive = aw.world->CreateObject("Hive 1");
        hive->transform().SetPosition({-4, 4, 0});
        // This is the only entry in _beeBox, so it counts as the first hive, and the tests can
        // compare a launched bee's parent with it.
        lcon->_beeBox.push_back(hive);
    }

    // A special bee sitting in a holder at `at`, as the level assembly leaves it.
    Object* InHolder(const std::string& templ, Vec2 at) {
        Object* holder = aw.world->CreateObject("Holder");
        holder->transform().SetPosition({at.x, at.y, 0});
        Object* b = aw.Spawn(templ, at, holder);
        // With a zero local position the bee sits exactly on the holder, so its world position is
        // `at` whatever offset the spawning left.
        b->transform().SetLocalPosition({0, 0, 0});
        // One slot only: a second call in the same world replaces the earlier bee here.
        aw.gcon->SpecialEnemies = b;
        return b;
    }

    // The shooting bee on the path `markers`; it starts on the first.
    GreenBee* Shooter(const std::vector<Vec2>& markers) {
        // Markers are appended to posMoveBee in path order, so a second call on the same world
        // would lengthen the path instead of replacing it. `markers` must not be empty, since
        // front() is read below.
        for (size_t i = 0; i < markers.size(); ++i) {
            Object* m = aw.world->CreateObject("Marker " + std::to_string(i));
            m->transform().SetPosition({markers[i].x, markers[i].y, 0});
            lcon->posMoveBee.emplace_back(m);
        }
        return InHolder("levels/actors/shot_bee", markers.front())->GetComponent<GreenBee>();
    }

    // Copies of the recorded lines of one kind, oldest first, over the whole life of the world.
    // Nothing is cleared in between, so counts include lines from earlier steps.
    std::vector<nlohmann::ordered_json> Lines(const std::string& kind) const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& line : aw.world->events().recorded())
            if (line["kind"] == kind) out.push_back(line);
        return out;
    }

    // Steps until a line of `kind` shows, at most `seconds`.
    void StepUntil(const std::string& kind, double seconds) {
        // The limit counts steps of 1/60 s, so 12 seconds is at most 720 steps. If such a line
        // already exists it takes no step at all. Reaching the limit is silent, so callers have to
        // check afterwards that the line is there.
        for (int i = 0; i < static_cast<int>(seconds * 60) && Lines(kind).empty(); ++i)
            aw.Step(1.0 / 60);
    }
};

Vec2 At(const nlohmann::ordered_json& line) {
    return {line["at"][0].get<float>(), line["at"][1].get<float>()};
}

// Compares x and y to within 0.002 and lets the test carry on after a mismatch, so `what` has to
// tell which case and shot failed.
void ExpectAt(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 2e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 2e-3f) << what;
}

// The holder is built with position (2, 3, 1), which is replaced outright, not mirrored. flipX
// negates both the x position and the x scale, while flipY negates only the y scale. The result is
// there right after Build and Adopt, without a step.
TEST(SpecialHolder, SitsOnItsBoxSideByTheBoxSpritesMirroring) {
    struct Case {
        bool flipX, flipY;
        Vec3 position, scale;
    } cases[] = {
        {false, false, {0.123f, 0, 0}, {0.775f, 0.75f, 2}},
        {true, false, {-0.123f, 0, 0}, {-0.775f, 0.75f, 2}},
        {false, true, {0.123f, 0, 0}, {0.775f, -0.75f, 2}},
        {true, true, {-0.123f, 0, 0}, {-0.775f, -0.75f, 2}},
    };
    for (const auto& c : cases) {
        ActorWorld aw;
        nlohmann::json doc = {
            {"name", "Box"},
            {"components", {{{"type", "SpriteRenderer"}, {"flipX", c.flipX}, {"flipY", c.flipY}}}},
            {"children",
             {{{"name", "Holder"},
               {"position", {2, 3, 1}},
               {"scale", {1, 1, 2}},
               {"components", {{{"type", "beeholdCheck"}, {"sp", "Box"}}}}}}}};
        LoadedScene scene;
        std::string error;
        // This has to be an ASSERT, since roots.front() below is valid only after a successful
        // build. It ends the whole test, so the remaining cases are not run.
        ASSERT_TRUE(aw.data->loader().Build(doc, "test", scene, error)) << error;
        Object* box = aw.world->Adopt(std::move(scene.roots.front()));
        Transform& holder = box->children().front()->transform();
        std::string what =
            std::string("flipX ") + (c.flipX ? "on" : "off") + ", flipY " + (c.flipY ? "on" : "off");
        EXPECT_EQ(holder.localPosition(), c.position) << what;
        EXPECT_EQ(holder.localScale(), c.scale) << what;
    }
}

// With five markers the bee shoots on markers 1, 2 and 3 and closes in on reaching 4. With two it
// runs out of path at marker 1, so all three shots and the close attack happen there.
TEST(ShootingBee, ShootsOnReachingEachMarkerThreeTimesInAllThenClosesIn) {
    struct Case {
        std::vector<Vec2> markers;
        std::vector<int> shotFrom;  // the marker of each shot
        int closesAt;
    } cases[] = {
        {{{4, 4}, {2, 4}, {0, 4}, {-2, 4}, {-4, 4}}, {1, 2, 3}, 4},
        {{{4, 4}, {0, 4}}, {1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        SpecialWorld sw;
        DogController* dog = sw.aw.Dog({0, -3});
        sw.aw.Box("Block", {0, 1}, {30, 0.5f}, false);  // the shots break on it, the dog stays whole
        GreenBee* bee = sw.Shooter(c.markers);
        sw.aw.Play();
        bee->StartAttack();
        // The 12 seconds are a limit, not a duration: stepping ends with the first close attack.
        sw.StepUntil("bee_close_attack", 12);
        std::string what = std::to_string(c.markers.size()) + " markers";
        auto shots = sw.Lines("bee_shot");
        // Must stop on a mismatch, because the loop below indexes shotFrom by shot number.
        ASSERT_EQ(shots.size(), c.shotFrom.size()) << what;
        for (size_t i = 0; i < shots.size(); ++i) {
            // The shot leaves 0.1175 s after the bee stopped: the bee is still on its marker then.
            ExpectAt(At(shots[i]), c.markers[c.shotFrom[i]], what + " shot " + std::to_string(i));
            // The first shot has no earlier one to measure a gap from.
            if (i == 0) continue;
            float gap = shots[i]["t"].get<float>() - shots[i - 1]["t"].get<float>();
            Vec2 from = c.markers[c.shotFrom[i - 1]], to = c.markers[c.shotFrom[i]];
            // A shooting pause of 0.47 s, then the flight to the next marker at speedMove.
            float least = 0.47f + (to - from).Length() / bee->speedMove;
            EXPECT_GE(gap, least - 1e-3f) << what << " shot " << i;
            // The 0.1 s of slack is six steps of 1/60 s, room for arrival and timers being noticed
            // only on whole steps.
            EXPECT_LT(gap, least + 0.1f) << what << " shot " << i;
        }
        // Stepping stopped at the close attack, so equal counts also mean that the last shot had
        // already broken by then.
        EXPECT_EQ(sw.Lines("bee_shot_broken").size(), shots.size()) << what;
        auto close = sw.Lines("bee_close_attack");
        ASSERT_EQ(close.size(), 1u) << what;
        ExpectAt(At(close[0]), c.markers[c.closesAt], what + " close attack");
        EXPECT_EQ(bee->stungleft, 0) << what;
        EXPECT_TRUE(dog->alive) << what;
    }
}

TEST(ShootingBee, TheCloseAttackMakesItSolidWithABodyAndItKeepsBouncingOffTheBlockAboveTheDog) {
    SpecialWorld sw;
    DogController* dog = sw.aw.Dog({0, -3});
    sw.aw.Box("Block", {0, 1}, {30, 0.5f}, false);
    GreenBee* bee = sw.Shooter({{3, 4}, {0, 4}});
    sw.aw.Play();
    bee->StartAttack();
    // The hive is at (-4, 4) and the bee at (3, 4), so the move to the new parent has to keep the
    // world position, which the next check confirms.
    EXPECT_EQ(bee->gameObject()->parent(), sw.hive);  // under the first hive, where it was
    ExpectAt(bee->transform().position().xy(), {3, 4}, "start");
    EXPECT_TRUE(bee->bodyCol->isTrigger());
    EXPECT_EQ(bee->rigidbody(), nullptr);
    sw.StepUntil("bee_close_attack", 6);
    // StepUntil gives up silently after 6 seconds, and the state checked below means something
    // only once the close attack has begun.
    ASSERT_FALSE(sw.Lines("bee_close_attack").empty());
    EXPECT_FALSE(bee->flying);
    EXPECT_TRUE(bee->attacking);
    EXPECT_FALSE(bee->bodyCol->isTrigger());
    EXPECT_FALSE(bee->stung->activeSelf());
    Rigidbody2D* rb = bee->rigidbody();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->gravityScale(), 0);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    bool bounced = false;
    // Starts above the bee's height of 4, so the first step already replaces it.
    float lowest = 10;
    for (int i = 0; i < 120; ++i) {
        sw.aw.Step(1.0 / 60);
        // Latched over the two seconds, because `bouncing` may be on during some steps and off
        // again at the end.
        bounced = bounced || bee->bouncing;
        lowest = std::min(lowest, bee->transform().position().y);
    }
    EXPECT_TRUE(bounced);
    // The block is 0.5 high and centred on y = 1, so its top is at 1.25.
    EXPECT_GT(lowest, 1.25f);  // never through the block
    EXPECT_LT(lowest, 2.0f);   // but right against it
    EXPECT_TRUE(dog->alive);
}

TEST(StingerShot, StingsTheDogOrBreaksOnTheLineOrABlockAndAimsWhereTheDogWas) {
    struct Case {
        const char* between;  // "", "line" or "block"
        bool dogMoves;        // the dog leaves its place right after the shot is fired
        bool stung;
        const char* brokenOn;  // the object it breaks on; "" when it meets nothing
    } cases[] = {
        {"", false, true, "Dog"},
        {"line", false, false, "Drawing1"},
        {"block", false, false, "Block box"},
        {"", true, false, ""},
    };
    for (const auto& c : cases) {
        SpecialWorld sw;
        // Without gravity the dog and the line stay where they are put, so any movement of the
        // line comes from the shot.
        sw.aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
        DogController* dog = sw.aw.Dog({0, -3});
        Object* line = nullptr;
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(c.between) == "line") {
            line = sw.aw.world->CreateObject("Drawing1");
            line->SetTag("Drawing");
            line->SetLayer(sw.aw.world->LayerFromName("Drawing"));
            line->transform().SetPosition({0, 0.5f, 0});
            line->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            line->AddComponent<BoxCollider2D>()->SetSize({4, 0.3f});
        } else if (std::string(c.between) == "block") {
            sw.aw.Box("Block", {0, 0.5f}, {4, 0.3f}, false);
        }
        // Both markers are the same point, straight above the dog. StartAttack is not called in
        // this test, so the only shots are those fired by hand below, and `stung` has to be
        // activated by hand too.
        GreenBee* bee = sw.Shooter({{0, 4}, {0, 4}});
        sw.aw.Play();
        Vec2 dogWas = dog->transform().position().xy();
        bee->stung->SetActive(true);
        auto* shot = bee->stung->GetComponent<BeeBullet>();
        shot->StartShoot(dog->gameObject(), 0.235f);
        if (c.dogMoves) dog->gameObject()->parent()->transform().SetPosition({3, -3, 0});
        // Checked after the dog may have moved to x = 3, which shows that the aim is fixed when
        // the shot starts and does not follow the dog.
        ExpectAt(shot->aim(), dogWas, "aim");
        Vec2 lineHit;  // the line's velocity just after the shot met it
        for (int i = 0; i < 90; ++i) {
            sw.aw.Step(1.0 / 60);
            // A zero lineHit means nothing has been captured yet, so the velocity is taken at the
            // first step after the break that shows any movement, and later changes are ignored.
            if (line && lineHit.SqrLength() == 0 && !sw.Lines("bee_shot_broken").empty())
                lineHit = line->GetComponent<Rigidbody2D>()->velocity();
        }
        std::string what = std::string("between: ") + c.between + (c.dogMoves ? ", dog moved" : "");
        EXPECT_EQ(dog->alive, !c.stung) << what;
        EXPECT_EQ(sw.Lines("bee_shot_stung").size(), c.stung ? 1u : 0u) << what;
        auto broken = sw.Lines("bee_shot_broken");
        // Only the case with the moved dog has an empty name. It ends with `continue`, so the
        // checks for a broken shot and the restart are skipped for it.
        if (*c.brokenOn == '\0') {
            EXPECT_TRUE(broken.empty()) << what;
            EXPECT_TRUE(shot->flying) << what;
            ExpectAt(shot->transform().position().xy(), dogWas, what + ": the shot waits where the dog was");
            // The shot has already flown for 1.5 s, so a further lifeTime surely takes it past its
            // end.
            sw.aw.Step(shot->lifeTime);
            EXPECT_EQ(sw.Lines("bee_shot_gone").size(), 1u) << what;
            EXPECT_FALSE(shot->flying) << what;
            continue;
        }
        // A sting also leaves one broken line, with "Dog" as the other object, so the first case
        // passes through here as well.
        ASSERT_EQ(broken.size(), 1u) << what;
        EXPECT_EQ(broken[0]["other"], c.brokenOn) << what;
        EXPECT_FALSE(shot->flying) << what;
        EXPECT_TRUE(shot->explodeAnim->activeSelf()) << what;
        EXPECT_FALSE(shot->GetComponent<SpriteRenderer>()->enabled()) << what;
        EXPECT_FALSE(shot->body->simulated()) << what;
        EXPECT_FLOAT_EQ(shot->GetComponent<CircleCollider2D>()->radius(), 1.25f) << what;
        if (line) {
            // The shot comes down from y = 4 onto the line at 0.5, so away from it means a
            // negative y velocity.
            EXPECT_LT(lineHit.y, -1) << what;  // knocked and pushed away from the shot
        }
        // The next shot starts from the bee again.
        shot->StartShoot(dog->gameObject(), 0.235f);
        EXPECT_EQ(shot->gameObject()->parent(), bee->gameObject()) << what;
        ExpectAt(shot->transform().position().xy(), bee->transform().position().xy(),
                 what + ": back at the bee");
    }
}

TEST(LargeBee, KingAndRedLeaveTheFirstHiveAtOnceAndStingTheDog) {
    for (const char* templ : {"levels/actors/king_bee", "levels/actors/red_bee"}) {
        SpecialWorld sw;
        // The dog stands five units straight below the hive at (-4, 4), on a block that keeps it
        // from falling out of the bee's way.
        DogController* dog = sw.aw.Dog({-4, -1});
        sw.aw.Box("Block", {-4, -2.3f}, {8, 0.5f}, false);
        Object* b = sw.InHolder(templ, {5, 5});
        auto* bee = b->GetComponent<HardBeeController>();
        ASSERT_NE(bee, nullptr) << templ;
        bee->specialBee = true;
        b->GetComponent<CapsuleCollider2D>()->SetTrigger(true);
        sw.aw.Play();
        dog->SetStates();
        bee->StartAttack();
        EXPECT_EQ(b->parent(), sw.hive) << templ;
        EXPECT_FLOAT_EQ(bee->curSpeed, sw.aw.gcon->_BeeSpeed * 1.25f) << templ;
        EXPECT_EQ(bee->waitTime, 0) << templ;
        sw.aw.Step(2.0 / 60);
        EXPECT_TRUE(bee->_Flying) << templ;
        // The holder at (5, 5) is about 9 units from the hive, so being within 2 after two frames
        // means the bee was moved there, not that it flew.
        EXPECT_LT(Vec3::Distance(b->transform().position(), sw.hive->transform().position()), 2.0f) << templ;
        // Gives the bee at most five seconds and stops as soon as the dog is stung.
        for (int i = 0; i < 300 && dog->alive; ++i)
            sw.aw.Step(1.0 / 60);
        EXPECT_FALSE(dog->alive) << templ;
        EXPECT_GT(b->transform().localScale().x, 0) << templ;  // a special bee keeps x positive
    }
}

TEST(LargeBee, ADeadlyAreaHidesItAndPushesNothing) {
    SpecialWorld sw;
    // With gravity off, the crate can gain velocity only from a push.
    sw.aw.world->GetModule<PhysicsModule>()->SetGravity({0, 0});
    sw.aw.Dog({-4, -6});
    Object* b = sw.InHolder("levels/actors/king_bee", {5, 5});
    auto* bee = b->GetComponent<HardBeeController>();
    bee->specialBee = true;
    Object* crate = sw.aw.world->CreateObject("Crate");
    // Only half a unit from the hive where the bee comes out, so a push from the dying bee would
    // be expected to reach it.
    crate->transform().SetPosition({-3.5f, 4, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    sw.aw.Play();
    bee->StartAttack();
    sw.aw.Step(0.1);
    Object* lava = sw.aw.Box("Lava", {-4, 4}, {1, 1}, true);
    // The trigger callback is called directly, so the result does not depend on when physics would
    // report the contact.
    bee->OnTriggerEnter2D(*lava->GetComponent<Collider2D>());
    EXPECT_FALSE(bee->_alive);
    EXPECT_FALSE(bee->bee->activeSelf());
    EXPECT_FALSE(bee->rigidbody()->simulated());
    sw.aw.Step(0.05);
    // An exact comparison with zero, so even a slight push on the crate fails the test.
    EXPECT_EQ(crate->GetComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace pv::test
