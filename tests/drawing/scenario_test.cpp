// The shipped level scene: a scripted stroke in level 1 becomes the line body, starts play, falls onto the
// level's scenery and comes to rest there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../support/headless_game.h"
#include "app/bootstrap.h"
#include "drawing/drawing_manager.h"
#include "level/game_controller.h"
#include "platform/input/input_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "progress/pref_manager.h"

namespace pv::test {
namespace {

// Plays the shipped scenes through pointer input. OpenLevelOne has to succeed before Stroke, which
// needs the level's camera.
class LevelScene : public HeadlessGame {
public:
    LevelScene() : HeadlessGame("pv_drawing_scene") {}
    // Normal level 1, up to the ready state.
    bool OpenLevelOne() {
        if (!world || !world->LoadSceneNow("Start")) return false;
        if (!StepUntil([&] { return world->sceneName() == "LoadingScene"; }, 2)) return false;
        Step();
        if (!PrefManager::pref) return false;
        PrefManager::pref->StartSequence(PrefManager::pref->LoadSlider(1, false, false, false, false));
        if (!StepUntil([&] { return world->sceneName() == "GamePlay"; }, 2)) return false;
        // The controller is tested for null first, since this condition may run before one exists.
        return StepUntil([&] { return GameController::gcon && !GameController::gcon->prepare; }, 1);
    }
    // Down at the first point, one move a frame along the polyline for `seconds`, up at the last.
    void Stroke(const std::vector<Vec2>& points, double seconds) {
        auto* input = world->GetModule<InputModule>();
        Camera* cam = Camera::Main(*world);
        ASSERT_TRUE(input && cam);
        // Distance run up to each point, 0, 1.8, 4.8 and 6.6 for the roof below. Stepping along it
        // keeps the pointer's speed even over sides of unequal length.
        std::vector<float> along{0};
        for (size_t i = 1; i < points.size(); ++i)
            along.push_back(along.back() + Vec2::Distance(points[i - 1], points[i]));
        int frames = static_cast<int>(seconds * 60);
        input->InjectPointerDown(cam->WorldToScreenPoint(points.front()));
        Step();
        for (int f = 1; f <= frames; ++f) {
            float s = along.back() * static_cast<float>(f) / static_cast<float>(frames);
            size_t i = 1;
            // At frame 18 of 36, s = 3.3 lies past 1.8, so i = 2 and t = 1.5 / 3 = 0.5, the point
            // (0, -3.6). The bound on i keeps the last segment in use if rounding carries s past
            // the end.
            while (i + 1 < points.size() && along[i] < s)
                ++i;
            // The lower limit on the divisor keeps a repeated point from dividing by zero.
            float t = (s - along[i - 1]) / std::max(1e-6f, along[i] - along[i - 1]);
            input->InjectPointerMove(cam->WorldToScreenPoint(Vec2::Lerp(points[i - 1], points[i], t)));
            Step();
        }
        // The frame after the release is part of the stroke: the test looks for the finished line
        // as soon as this returns.
        input->InjectPointerUp(cam->WorldToScreenPoint(points.back()));
        Step();
    }
};

TEST(DrawingScene, ARoofDrawnInLevelOneFallsOntoTheGroundAndStartsPlay) {
    LevelScene scene;
    ASSERT_TRUE(scene.OpenLevelOne());
    GameController* gcon = GameController::gcon;
    ASSERT_TRUE(DrawingManager::instance);
    EXPECT_TRUE(gcon->DrewLines.empty());
    EXPECT_FALSE(gcon->playing);

    // Level 1's ground is 11 wide with its top at y = -6.
    scene.Stroke({{-1.5f, -5.4f}, {-1.5f, -3.6f}, {1.5f, -3.6f}, {1.5f, -5.4f}}, 0.6);
    Object* line = scene.world->Find("Drawing0");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->layer(), scene.world->FindLayer("Drawing"));
    ASSERT_EQ(gcon->DrewLines.size(), 1u);
    EXPECT_EQ(gcon->DrewLines[0].Get(), line);
    EXPECT_TRUE(gcon->playing);
    auto* body = line->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);

    float y0 = line->transform().position().y;
    // Low speed alone would also fit a body that has not started to fall, so a drop of 0.2 is
    // required too. The feet are drawn 0.6 above the ground, which leaves room for it.
    bool rested = scene.StepUntil(
        [&] { return line->transform().position().y < y0 - 0.2f && body->velocity().Length() < 0.05f; }, 2.5);
    EXPECT_TRUE(rested) << "speed " << body->velocity().Length();
    float lowest = 1e9f;
    // The outline is in the line's own space and the body may have turned, so each point is
    // transformed before the lowest is taken.
    for (Vec2 p : line->GetComponent<PolygonCollider2D>()->points())
        lowest = std::min(lowest, line->transform().TransformPoint(p).y);
    EXPECT_NEAR(lowest, -6.0f, 0.06f);
}

}  // namespace
}  // namespace pv::test
