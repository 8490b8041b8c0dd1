// --start-level on a fresh profile: the level is reached with the progress a player would have there, and
// its result is stored where the menu will look for it.
#include <gtest/gtest.h>

#include "../support/headless_game.h"
#include "app/start_level.h"
#include "level/game_controller.h"
#include "progress/pref_manager.h"

namespace pv::test {
namespace {

using Stars = std::map<int, std::vector<int>>;

// Starts a headless game at a requested level and compares the stored star lists with those of a
// player who has just got there. InstallStartLevel comes before the Start scene is loaded; the
// game is then stepped until the controller exists and has finished preparing, and after that the
// lists are read. A zero stands for a level that is open but not won.
std::vector<int> Zeros(int n) {
    return std::vector<int>(n, 0);
}

TEST(StartLevel, AFreshProfileOpensTheLevelsUpToTheChosenOneUnwon) {
    struct Case {
        StartLevelRequest request;
        Stars normal;
        std::vector<int> hard, boss;
    } cases[] = {
        {{0, 3, {}}, {{1, {0, 0, 0}}}, {}, {}},
        {{0, 10, {}}, {{1, Zeros(10)}}, {}, {}},
        {{1, 4, {}}, {{1, {0}}}, Zeros(5), {}},
        {{2, 2, {}}, {{1, {0}}}, {}, Zeros(5)},
    };
    for (const auto& c : cases) {
        // Labels a failure with one number: mode 1, level 4 reads 104.
        SCOPED_TRACE(c.request.mode * 100 + c.request.level);
        HeadlessGame game("pv_start_level_test");
        InstallStartLevel(*game.world, c.request);
        ASSERT_TRUE(game.world->LoadSceneNow("Start"));
        ASSERT_TRUE(game.StepUntil([] { return GameController::gcon && !GameController::gcon->prepare; }, 3));
        PrefManager* pref = PrefManager::pref;
        ASSERT_NE(pref, nullptr);
        EXPECT_EQ(pref->MapStars, c.normal);
        // The hard and boss lists have five entries for level 4 and for level 2 alike, so their
        // length does not follow the chosen level.
        EXPECT_EQ(pref->HardMapStars, c.hard);
        EXPECT_EQ(pref->BossMapStars, c.boss);
        EXPECT_EQ(GameController::gcon->level, c.request.level);
        EXPECT_EQ(GameController::gcon->goldEarn(), c.request.mode == 0 ? 20 : 25);
    }
}

TEST(StartLevel, AWinStoresOnlyTheChosenLevelsStars) {
    HeadlessGame game("pv_start_level_test");
    InstallStartLevel(*game.world, {0, 3, {}});
    ASSERT_TRUE(game.world->LoadSceneNow("Start"));
    ASSERT_TRUE(game.StepUntil([] { return GameController::gcon && !GameController::gcon->prepare; }, 3));
    GameController::gcon->EarnSkipLevel();
    // The condition is never true, so the game runs for the full limit and the win has time to be
    // stored.
    game.StepUntil([] { return false; }, 2);
    PrefManager* pref = PrefManager::pref;
    ASSERT_NE(pref, nullptr);
    // Level 3 gets its three stars and level 4 opens with zero, while levels 1 and 2 stay unwon.
    EXPECT_EQ(pref->MapStars, (Stars{{1, {0, 0, 3, 0}}}));
}

}  // namespace
}  // namespace pv::test
