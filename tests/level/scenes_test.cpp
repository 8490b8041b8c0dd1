// The shipped scenes and level files: the first scene lands on the menu, a level is played to its win.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/headless_game.h"
#include "app/bootstrap.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/ui_controller.h"
#include "platform/data/data_module.h"
#include "progress/pref_manager.h"
#include "screens/not_destroy_on_load.h"

namespace pv::test {
namespace {

struct GameRun : HeadlessGame {
    GameRun() : HeadlessGame("pv_scene_test") { world->events().SetRecording(true); }
};

TEST(Scenes, EveryLevelFileBuildsAndTheTemplateArraysAreItsFolders) {
    GameRun run;
    ASSERT_TRUE(run.world->LoadSceneNow("Start"));
    PrefManager* pref = PrefManager::pref;
    ASSERT_NE(pref, nullptr);
    EXPECT_EQ(pref->Maps.size() % 10, 0u);
    EXPECT_FALSE(pref->HardMaps.empty());
    EXPECT_FALSE(pref->BossMaps.empty());
    EXPECT_EQ(pref->skins.size(), 14u);
    auto& loader = run.world->GetModule<DataModule>()->loader();
    EXPECT_EQ(pref->Maps, loader.ListTemplates("levels/normal"));
    for (const auto* list : {&pref->Maps, &pref->HardMaps, &pref->BossMaps}) {
        for (const auto& name : *list) {
            std::string error;
            EXPECT_NE(loader.Template(name, error), nullptr) << name << ": " << error;
        }
    }
}

TEST(Scenes, TheFirstSceneLandsOnTheMenuAndAPlayedLevelReportsOneResult) {
    GameRun run;
    ASSERT_TRUE(run.world->LoadSceneNow("Start"));
    run.StepUntil([&] { return run.world->sceneName() == "LoadingScene"; }, 2);
    ASSERT_EQ(run.world->sceneName(), "LoadingScene");
    run.world->Step(1.0 / 60);
    PrefManager* pref = PrefManager::pref;
    ASSERT_NE(pref, nullptr);
    EXPECT_FALSE(pref->loadingPop->activeSelf());  // the menu closed the loading popup

    pref->StartSequence(pref->LoadSlider(1, false, false, false, false));
    run.StepUntil([&] { return run.world->sceneName() == "GamePlay"; }, 2);
    ASSERT_EQ(run.world->sceneName(), "GamePlay");
    run.StepUntil([&] { return GameController::gcon && !GameController::gcon->prepare; }, 1);
    GameController* gcon = GameController::gcon;
    ASSERT_NE(gcon, nullptr);
    EXPECT_FALSE(pref->loadingPop->activeSelf());
    EXPECT_EQ(gcon->level, 1);
    EXPECT_FALSE(gcon->targets.empty());
    EXPECT_FALSE(LevelContainter::lcon->ObjContainter->children().empty());

    // Play starts with no shield at all: the bees get the dog, and the lose flow reports the result once
    // (winning with a real line is what the level proofs show).
    gcon->DrewLines.push_back(run.world->CreateObject("Drawing1"));
    UIController::uicon->_CheckLineLength(3);
    UIController::uicon->StartGame();
    run.StepUntil([&] { return run.Count("level_result") > 0; }, 12);
    EXPECT_EQ(run.Count("level_result"), 1);
    // Keeping the persistent object across the level load: one profile, one keep-alive object.
    EXPECT_EQ(run.world->FindObjectsOfType<NotDestroyOnLoad>().size(), 1u);
    EXPECT_EQ(run.world->FindObjectsOfType<PrefManager>().size(), 1u);
}

TEST(Scenes, LoadingTheFirstSceneAgainKeepsOnePersistentObject) {
    GameRun run;
    ASSERT_TRUE(run.world->LoadSceneNow("Start"));
    run.world->Step(1.0 / 60);
    PrefManager* first = PrefManager::pref;
    ASSERT_TRUE(run.world->LoadSceneNow("Start"));
    run.world->Step(1.0 / 60);
    run.world->Step(1.0 / 60);
    EXPECT_EQ(PrefManager::pref, first);
    EXPECT_EQ(run.world->FindObjectsOfType<NotDestroyOnLoad>().size(), 1u);
    EXPECT_EQ(run.world->FindObjectsOfType<PrefManager>().size(), 1u);
}

}  // namespace
}  // namespace pv::test
