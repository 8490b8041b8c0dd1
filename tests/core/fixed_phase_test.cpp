// A scene's fixed steps fall on the same frames after its load, however many frames ran before it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"

using namespace pv;

namespace {

struct EmptyScenes : SceneLoader {
    bool LoadScene(const std::string&, World&, LoadedScene&, std::string&) override { return true; }
};

// Fixed steps taken in each of `frames` frames of 1/60 s after loading a scene, with `before` frames
// stepped before the load (the load itself at the end of a frame, as a scene switch happens).
std::vector<int> StepsAfterLoad(int before, int frames) {
    World world;
    EmptyScenes scenes;
    world.SetSceneLoader(&scenes);
    for (int i = 0; i < before; ++i)
        world.Step(1.0 / 60);
    world.LoadScene("Level");
    world.Step(1.0 / 60);
    std::vector<int> counts;
    for (int i = 0; i < frames; ++i) {
        double fixedBefore = world.time().fixedTime;
        world.Step(1.0 / 60);
        counts.push_back(static_cast<int>(
            std::lround((world.time().fixedTime - fixedBefore) / world.time().fixedDeltaTime)));
    }
    return counts;
}

TEST(FixedPhase, ASceneLoadRestartsTheFixedStepPhase) {
    std::vector<int> reference = StepsAfterLoad(0, 12);
    for (int before : {1, 2, 3, 10, 11})
        EXPECT_EQ(StepsAfterLoad(before, 12), reference) << before << " frames before the load";
    int total = 0;
    for (int c : reference)
        total += c;
    EXPECT_EQ(total, 10) << "twelve frames of 1/60 s are ten fixed steps of 0.02 s";
}

}  // namespace
