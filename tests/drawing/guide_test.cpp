// The drawing phase's visual aids: the draw pointer under the finger and the tutorial guide's circle.
#include "drawing/tutorial_line.h"
#include "drawing_rig.h"
#include "platform/render/line_renderer.h"

namespace pv::test {
namespace {

using nlohmann::json;

TEST(DrawPointer, FollowsTheFingerOnlyWhileALineMayBeDrawn) {
    DrawingRig rig;
    Object* marker = rig.world->Find("DrawingManager")->FindInChildren("DrawPointer");
    ASSERT_TRUE(marker);
    // Injected directly instead of through rig.Move, which would also shift the rig's own pointer
    // object. The marker has to follow the input by itself.
    rig.input->InjectPointerMove(rig.Screen({3, 4}));
    rig.Step();
    EXPECT_NEAR(marker->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(marker->transform().position().y, 4, 1e-4f);

    rig.gcon->playing = true;
    rig.input->InjectPointerMove(rig.Screen({-2, 1}));
    rig.Step();
    // Still at 3 and not at -2: the marker stays where it was when play began.
    EXPECT_NEAR(marker->transform().position().x, 3, 1e-4f);
}

TEST(DrawPointer, RingShowsOnlyWhileTheFingerIsDownInTheDrawingPhase) {
    DrawingRig rig;
    Object* marker = rig.world->Find("DrawingManager")->FindInChildren("DrawPointer");
    ASSERT_TRUE(marker);
    auto* ring = marker->GetComponent<LineRenderer>();
    ASSERT_TRUE(ring);
    rig.Step();
    EXPECT_FALSE(ring->enabled()) << "before the first touch";
    rig.input->InjectPointerDown(rig.Screen({1, 1}));
    rig.Step();
    EXPECT_TRUE(ring->enabled());
    rig.input->InjectPointerUp(rig.Screen({1, 1}));
    rig.Step();
    EXPECT_FALSE(ring->enabled());
    // The press and the start of play reach the same frame, so the finger is down and only the
    // playing state can keep the ring hidden.
    rig.input->InjectPointerDown(rig.Screen({1, 1}));
    rig.gcon->playing = true;
    rig.Step();
    EXPECT_FALSE(ring->enabled()) << "while playing";
}

class GuideRig {
public:
    // Target and the guide are built from one document because "ObjsToCircle" names its object by
    // path, and such paths are looked up within the file. The entry's speed is laid over the
    // template's TutorialLine.
    explicit GuideRig(float speed) : rig() {
        json doc = {
            {"objects",
             {{{"name", "Target"}, {"position", {2, 1, 0}}},
              {{"name", "LineTutorial"},
               {"template", "line_tutorial"},
               {"components", {{{"type", "TutorialLine"}, {"speed", speed}, {"ObjsToCircle", "Target"}}}}}}}};
        LoadedScene scene;
        std::string error;
        EXPECT_TRUE(rig.data->loader().Build(doc, "guide", scene, error)) << error;
        for (auto& root : scene.roots)
            rig.world->Adopt(std::move(root));
        guide = rig.world->Find("LineTutorial")->GetComponent<TutorialLine>();
        marker = rig.world->Find("LineTutorial")->FindInChildren("Guide");
    }
    Vec3 At() const { return marker->transform().position(); }

    DrawingRig rig;
    TutorialLine* guide = nullptr;
    Object* marker = nullptr;
};

TEST(TutorialLine, CircleStartsOnTheRightAndTheGuideOnTheLastPoint) {
    GuideRig g(0);
    g.rig.Step();
    auto* line = g.guide->lineRenderer.Get();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->positionCount(), 35);
    // The circle is centred on Target at (2, 1) with radius 1.5, so point 0 lies at its right,
    // (3.5, 1).
    EXPECT_NEAR(line->GetPosition(0).x, 3.5f, 1e-5f);
    EXPECT_NEAR(line->GetPosition(0).y, 1.0f, 1e-5f);
    EXPECT_TRUE(g.guide->moving);
    ASSERT_EQ(g.guide->pos.size(), 35u);
    // The 35 points are 360/35, about 10.29 degrees, apart, so point 34 lies that far below the +x
    // axis: x = 2 + 1.5 * cos = 3.476 and y = 1 - 1.5 * sin = 0.732.
    EXPECT_NEAR(g.At().x, 3.476f, 1e-3f);
    EXPECT_NEAR(g.At().y, 0.732f, 1e-3f);
    // Speed 0: it never leaves point 34.
    g.rig.Step(60);
    EXPECT_NEAR(g.At().x, g.guide->pos[34].x, 1e-6f);
    EXPECT_NEAR(g.At().y, g.guide->pos[34].y, 1e-6f);
}

// The index counts down, which is clockwise as point 34 lies just below point 0. After point 1 it
// jumps back up, so a rise in the index means one lap is done.
TEST(TutorialLine, GuideRunsClockwiseRoundTheCircleSkippingPointZeroUntilPlay) {
    GuideRig g(4);
    g.rig.Step();
    // Starts above the highest index, 34, so the first frame replaces it.
    int lowest = 35;
    bool wrapped = false;
    int previous = g.guide->index;
    for (int frame = 0; frame < 240; ++frame) {
        g.rig.Step();
        int i = g.guide->index;
        lowest = std::min(lowest, i);
        if (i > previous) wrapped = true;
        previous = i;
        Vec2 off = g.At().xy() - Vec2{2, 1};
        // Only an upper bound, since a straight run between two neighbouring points lies slightly
        // inside the circle.
        EXPECT_LE(off.Length(), 1.5f + 1e-4f);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_TRUE(wrapped);

    g.rig.gcon->playing = true;
    Vec3 held = g.At();
    g.rig.Step(30);
    // Exact equality: once play begins, the guide must not move at all.
    EXPECT_EQ(g.At(), held);
}

}  // namespace
}  // namespace pv::test
