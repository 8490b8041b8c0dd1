// The shipped level scene as a player meets it: level 1 played with its recorded line, the dog's faces as
// the bees come near.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "../support/headless_game.h"
#include "actors/dog/dog_controller.h"
#include "app/bridge.h"
#include "app/script.h"
#include "app/start_level.h"
#include "level/game_controller.h"

namespace pv::test {
namespace {

// Drives the game headlessly from its Start scene at a fixed 60 steps a second and watches the
// running scene from outside. PlayLevelOne turns a JSON script into timed input: a ScriptClock
// hears the world's events, hands out the steps that are due, and these are applied to the world.
// After each step a callback looks at the scene, and the test uses it to gather figures that it
// judges once the run is over.
struct Played : HeadlessGame {
    Played() : HeadlessGame("pv_shipped_play_test") { world->events().SetRecording(true); }

    // Plays normal level 1 with the given input script until `seconds` have passed; `each` runs every frame.
    void PlayLevelOne(const nlohmann::json& scriptDoc, double seconds, const std::function<void()>& each) {
        Script script;
        std::string error;
        // ASSERT_TRUE leaves just this void method, so after a failure here the calling test still
        // goes on to its own expectations.
        ASSERT_TRUE(ParseScript(scriptDoc, script, error, 1.0 / 60)) << error;
        ScriptClock clock(script);
        // Registered before the Start scene is loaded, so that the clock also hears the events of
        // that load. Events are stamped with the same unscaled time that Due is asked with below.
        world->events().AddListener([&](const std::string& kind, const EventLog::Fields& line) {
            clock.OnEvent(kind, line, world->time().unscaledTime);
        });
        InstallStartLevel(*world, {0, 1, {}});
        ASSERT_TRUE(world->LoadSceneNow("Start"));
        while (world->time().unscaledTime < seconds) {
            // Due steps go in ahead of the world's step, so the frame that follows already sees
            // their input, and the callback sees its effect.
            for (const ScriptStep* step : clock.Due(world->time().unscaledTime))
                ASSERT_TRUE(ApplyScriptStep(*world, *step, error)) << error;
            world->Step(1.0 / 60);
            each();
        }
    }
};

nlohmann::json LevelOneSolution() {
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / "levels" / "normal" / "001.json");
    return nlohmann::json::parse(in)["solutions"][0];
}

TEST(ShippedPlay, TheDogWatchesTheBeesThatComeNear) {
    Played game;
    int alertFrames = 0;
    float pupilTravel = 0;
    std::optional<Vec3> pupilAtAlert;
    game.PlayLevelOne(LevelOneSolution(), 6, [&] {
        GameController* g = GameController::gcon;
        if (!g || !g->playing) return;
        for (auto& d : g->targets) {
            auto* dog = d ? d->GetComponent<DogController>() : nullptr;
            if (!dog || dog->currentState != StateDog::NearEnemies) continue;
            ++alertFrames;
            if (!dog->eyeL) continue;
            // The position is local to the pupil's parent, so a dog that is merely pushed about
            // does not count as a moving pupil.
            Vec3 pupil = dog->eyeL->transform().localPosition();
            if (!pupilAtAlert) pupilAtAlert = pupil;
            // The travel is the greatest distance from the first alert position, not the path's
            // length: a pupil that goes 0.02 out and back leaves 0.02.
            pupilTravel = std::max(pupilTravel, Vec3::Distance(pupil, *pupilAtAlert));
        }
    });
    EXPECT_GT(alertFrames, 0) << "the alert face never showed";
    EXPECT_GT(pupilTravel, 0.01f) << "the pupils never followed a bee";
}

}  // namespace
}  // namespace pv::test
