// The finished line as a body with the shipped templates and a joint-driven pointer: it follows the
// finger, hugs obstacles in Follow_The_Edge mode, falls, does not tunnel, and comes to rest.
#include <algorithm>

#include "drawing_rig.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"

namespace pv::test {
namespace {

using nlohmann::json;

// The collision matrix the level scene ships: the pointer never touches a line.
const json kSceneSettings = {{"physics",
                              {{"ignoreLayers", json::array({json::array({"Pointer", "Line"}),
                                                             json::array({"Pointer", "Drawing"})})}}}};

class PhysicsRig : public DrawingRig {
public:
    explicit PhysicsRig(json overrides = json::object()) : DrawingRig(overrides, false) {
        physics->OnSceneLoaded(kSceneSettings);
    }
    // A stroke from a to b at `speed` units per second, one move a frame.
    void Drag(Vec2 a, Vec2 b, float speed) {
        Down(a);
        int frames = std::max(1, static_cast<int>(Vec2::Distance(a, b) / (speed * kFrame)));
        for (int i = 1; i <= frames; ++i)
            Move(Vec2::Lerp(a, b, static_cast<float>(i) / frames));
        Step(3);
        Up(b);
    }
    // Lowest point of the line's outline in the world.
    float Bottom(Object* line) const {
        auto* polygon = line->GetComponent<PolygonCollider2D>();
        float lowest = 1e9f;
        for (Vec2 p : polygon->points())
            lowest = std::min(lowest, line->transform().TransformPoint(p).y);
        return lowest;
    }
};

TEST(LineBody, PointerFollowsTheFingerClosely) {
    PhysicsRig rig(json{{"overlapHandling", 2}});
    rig.Down({-3, 0});
    for (int i = 1; i <= 60; ++i) {
        rig.Move({-3 + 0.1f * i, 0});  // 6 units a second
        if (i > 10) {
            EXPECT_LT(Vec2::Distance(rig.pointer->transform().position().xy(), {-3 + 0.1f * i, 0}), 0.3f)
                << i;
        }
    }
    rig.Step(10);
    EXPECT_LT(Vec2::Distance(rig.pointer->transform().position().xy(), {3, 0}), 0.02f);
}

TEST(LineBody, FollowTheEdgeHugsAnObstacleInsteadOfCrossingIt) {
    PhysicsRig rig;
    ASSERT_EQ(rig.dm->overlapHandling, overlapHandlingChoices::Follow_The_Edge);
    rig.AddBox("Wall", {0, 0}, {0.4f, 4});
    rig.Down({-2, 0});
    EXPECT_FALSE(rig.pointer->GetComponent<CircleCollider2D>()->isTrigger());
    for (int i = 1; i <= 40; ++i)
        rig.Move({-2 + 0.1f * i, 0});
    float pointerRadius = 0.5f * rig.dm->widthEnd;
    for (Vec2 p : rig.dm->newVerticies_)
        EXPECT_LT(p.x, -0.2f - pointerRadius + 0.02f);
    rig.Up({2, 0});
    EXPECT_TRUE(rig.pointer->GetComponent<CircleCollider2D>()->isTrigger());
}

TEST(LineBody, FallsOntoTheSceneryAndComesToRest) {
    PhysicsRig rig;
    rig.AddBox("Ground", {0, -6}, {12, 1});  // top at -5.5
    rig.Drag({-2, 0}, {2, 0.5f}, 8);
    Object* line = rig.world->Find("Drawing0");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->layer(), rig.world->FindLayer("Drawing"));
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    EXPECT_EQ(rig.gcon->DrewLines[0].Get(), line);
    rig.Step(180);
    auto* body = line->GetComponent<Rigidbody2D>();
    EXPECT_LT(body->velocity().Length(), 0.05f);
    EXPECT_LT(std::abs(body->angularVelocity()), 2.0f);
    EXPECT_NEAR(rig.Bottom(line), -5.5f, 0.05f);
}

// Box2D sweeps dynamic bodies against static scenery anyway; what tunnels is a small fast body through a
// thin dynamic one, unless one of the two is swept continuously.
TEST(LineBody, StopsASmallFastBodyInsteadOfLettingItThrough) {
    PhysicsRig rig;
    rig.AddBox("Ground", {0, -6}, {12, 1});  // top at -5.5
    rig.Drag({-2, -4}, {2, -4}, 8);
    Object* line = rig.world->Find("Drawing0");
    ASSERT_TRUE(line);
    rig.Step(120);
    float lineTop = -5.5f + rig.dm->widthStart;

    Object* bee = rig.world->CreateObject("Bee");
    bee->transform().SetPosition({0.3f, -3.0f, 0});
    auto* body = bee->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetMass(0.05f);
    bee->AddComponent<CircleCollider2D>()->SetRadius(0.07f);
    body->SetVelocity({0, -13});
    float lowest = 1e9f;
    for (int i = 0; i < 30; ++i) {
        rig.Step();
        lowest = std::min(lowest, bee->transform().position().y);
    }
    EXPECT_GT(lowest, lineTop + 0.07f - 0.03f);
}

TEST(LineBody, TightZigZagStillGetsABody) {
    PhysicsRig rig(json{{"overlapHandling", 2}});
    rig.AddBox("Ground", {0, -6}, {12, 1});
    std::vector<Vec2> zig;
    for (int i = 0; i <= 16; ++i)
        zig.push_back({-2 + 0.25f * i, (i % 2) ? 0.3f : -0.3f});
    rig.Down(zig.front());
    for (size_t i = 1; i < zig.size(); ++i) {
        rig.Move(zig[i]);
        rig.Step(4);
    }
    rig.Up(zig.back());
    Object* line = rig.world->Find("Drawing0");
    ASSERT_TRUE(line);
    EXPECT_GT(line->GetComponent<PolygonCollider2D>()->fixtureCount(), 0);
    rig.Step(180);
    EXPECT_NEAR(rig.Bottom(line), -5.5f, 0.08f);
}

}  // namespace
}  // namespace pv::test
