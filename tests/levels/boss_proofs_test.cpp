// Every boss level with proofs is won by its recorded solutions, lost without a shield, and lost by the
// plain roof a first-time player draws, under ten trials of a hand each, as the hard levels are proved. A
// level file without solutions is scenery still waiting for its puzzle: it is skipped by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "actors/bees/hard_bee_controller.h"
#include "level/game_controller.h"
#include "level_play.h"

namespace pv::test {
namespace {

ModeTally ReplayBoss(int level, const nlohmann::json& script, int trials, const char* what) {
    return ReplayTrials(ModePlay::Boss, level, script, trials, what);
}

std::string BossName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "boss/%03d.json", level);
    return name;
}

int BossLevelCount() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(PV_DATA_DIR) / "levels" / BossName(n + 1))) ++n;
    return n;
}

// The level's special bee: which of the MapController's flags is set ("" for none).
std::string SpecialKind(const nlohmann::json& file) {
    const nlohmann::json& mc = file["object"]["components"][0];
    for (const char* flag : {"kingBee", "largeBee", "shootBee"})
        if (mc.value(flag, false)) return flag;
    return "";
}

class BossProofs : public ::testing::TestWithParam<int> {};

TEST_P(BossProofs, SolutionsWinTheUnshieldedAndTheNaiveLinesLose) {
    int n = GetParam();
    if (!LevelSelected("PV_BOSS_LEVELS", n)) GTEST_SKIP();
    nlohmann::json file = LevelFile(n, "boss");
    ASSERT_TRUE(file.is_object()) << BossName(n);
    if (!file.contains("solutions")) GTEST_SKIP() << BossName(n) << " has no proofs yet";
    const int trials = ProofTrials();
    ASSERT_FALSE(file.value("title", "").empty()) << BossName(n) << " names its idea";
    ASSERT_FALSE(file["solutions"].empty()) << BossName(n);
    ASSERT_TRUE(file.contains("noShield")) << BossName(n);
    ASSERT_TRUE(file.contains("naive")) << BossName(n);
    const nlohmann::json& mc = file["object"]["components"][0];
    EXPECT_TRUE(mc.value("hardMode", false)) << BossName(n);
    EXPECT_FALSE(SpecialKind(file).empty()) << BossName(n) << " features a special bee";
    EXPECT_FALSE(mc.value("beeHardHolder", "").empty()) << BossName(n);
    for (const auto& solution : file["solutions"]) {
        ModeTally t = ReplayBoss(n, solution, trials, "solution");
        EXPECT_GE(t.won, trials - 1) << BossName(n) << " solution " << solution.dump();
    }
    EXPECT_GE(ReplayBoss(n, file["noShield"], trials, "no shield").lost, trials - 1) << BossName(n);
    // The naive line may win at most three of ten trials (scaled to the trials run, rounded).
    EXPECT_LE(ReplayBoss(n, file["naive"], trials, "naive").won, (3 * trials + 5) / 10) << BossName(n);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossProofs, ::testing::Range(1, BossLevelCount() + 1));

// The first level whose special bee is `flag`, with proofs; 0 when there is none.
int FirstLevelWith(const std::string& flag) {
    for (int n = 1; n <= BossLevelCount(); ++n) {
        nlohmann::json file = LevelFile(n, "boss");
        if (file.is_object() && file.contains("solutions") && SpecialKind(file) == flag) return n;
    }
    return 0;
}

// The shooting bee really flies and fires under the level run: on its level, the recorded solution takes
// all three shots on the line, none reaches the dog, and the bee then closes in.
TEST(BossSpecialBees, TheShooterFiresThreeShotsTheSolutionStops) {
    int n = FirstLevelWith("shootBee");
    if (n == 0) GTEST_SKIP() << "no boss level with a shooting bee has proofs";
    nlohmann::json file = LevelFile(n, "boss");
    Trial trial = TrialNumber(kProofFirstTrial);
    Outcome o = PlayLevelOf(ModePlay::Boss, n, ApplyTrial(file["solutions"][0], trial), trial.seed);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.won) << BossName(n);
    EXPECT_EQ(o.kinds["bee_shot"], 3) << BossName(n);
    EXPECT_EQ(o.kinds["bee_shot_broken"], 3) << BossName(n);
    EXPECT_EQ(o.kinds["bee_shot_stung"], 0) << BossName(n);
    EXPECT_EQ(o.kinds["bee_close_attack"], 1) << BossName(n);
}

// The king leaves the first hive at once and reaches the unshielded dog: its level's special bee is a
// large bee that starts far from the dog and comes within a body's length of it.
TEST(BossSpecialBees, TheKingFliesAtTheUnshieldedDog) {
    int n = FirstLevelWith("kingBee");
    if (n == 0) GTEST_SKIP() << "no boss level with the king has proofs";
    nlohmann::json file = LevelFile(n, "boss");
    double first = -1, nearest = 1e9;
    bool large = false;
    auto watch = [&](World&) {
        GameController* g = GameController::gcon;
        if (!g || !g->SpecialEnemies || g->targets.empty() || !g->targets[0]) return;
        large = large || g->SpecialEnemies->GetComponent<HardBeeController>() != nullptr;
        double d = Vec3::Distance(g->SpecialEnemies->transform().position(), g->targets[0]->transform().position());
        if (first < 0) first = d;
        nearest = std::min(nearest, d);
    };
    Trial trial = TrialNumber(kProofFirstTrial);
    Outcome o = PlayLevelOf(ModePlay::Boss, n, ApplyTrial(file["noShield"], trial), trial.seed, 0, 30, watch);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_FALSE(o.won) << BossName(n);
    EXPECT_TRUE(large) << BossName(n);
    EXPECT_GT(first, 3.0) << BossName(n);
    EXPECT_LT(nearest, 1.5) << BossName(n);
}

}  // namespace
}  // namespace pv::test
