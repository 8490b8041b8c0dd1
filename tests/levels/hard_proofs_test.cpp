// Every hard level is won by its recorded solutions, lost without a shield, and lost by the plain roof or
// cup a first-time player draws, under ten trials of a hand each (seed k, the stroke a few frames late,
// every point wobbled), as the normal levels are proved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/trials.h"
#include "level_play.h"

namespace pv::test {
namespace {

ModeTally ReplayHard(int level, const nlohmann::json& script, int trials, const char* what) {
    return ReplayTrials(ModePlay::Hard, level, script, trials, what);
}

class HardProofs : public ::testing::TestWithParam<int> {};

TEST_P(HardProofs, SolutionsWinTheUnshieldedAndTheNaiveLinesLose) {
    int n = GetParam();
    if (!LevelSelected("PV_HARD_LEVELS", n)) GTEST_SKIP();
    const int trials = ProofTrials();
    nlohmann::json file = LevelFile(n, "hard");
    ASSERT_TRUE(file.is_object()) << "hard level " << n;
    ASSERT_FALSE(file.value("title", "").empty()) << "hard level " << n << " names its idea";
    ASSERT_TRUE(file.contains("solutions") && !file["solutions"].empty()) << "hard level " << n;
    ASSERT_TRUE(file.contains("noShield")) << "hard level " << n;
    ASSERT_TRUE(file.contains("naive")) << "hard level " << n;
    EXPECT_TRUE(file["object"]["components"][0].value("hardMode", false)) << "hard level " << n;
    for (const auto& solution : file["solutions"]) {
        ModeTally t = ReplayHard(n, solution, trials, "solution");
        EXPECT_GE(t.won, trials - 1) << "hard level " << n << " solution " << solution.dump();
    }
    EXPECT_GE(ReplayHard(n, file["noShield"], trials, "no shield").lost, trials - 1) << "hard level " << n;
    // The naive line may win at most three of ten trials (scaled to the trials run, rounded: one of the
    // sanitizer run's two).
    EXPECT_LE(ReplayHard(n, file["naive"], trials, "naive").won, (3 * trials + 5) / 10) << "hard level " << n;
}

int HardLevelCount() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(PV_DATA_DIR) / "levels" / "hard" /
                                   (std::string(n + 1 < 10 ? "00" : "0") + std::to_string(n + 1) + ".json")))
        ++n;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Hard, HardProofs, ::testing::Range(1, HardLevelCount() + 1));

}  // namespace
}  // namespace pv::test
