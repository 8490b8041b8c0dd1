// The levels built around the hazards, waiting for their maps: each is played in a normal level's place
// and, over ten trials of a hand, must be won by its solutions, lost without a shield and mostly lost by
// the obvious first line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/trials.h"
#include "level_play.h"

namespace pv::test {
namespace {

std::vector<std::string> PendingLevels() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(PV_DATA_DIR) / "levels" / "pending", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Played as the second level: a normal countdown, and no first-level tutorial.
constexpr int kPlace = 2;

// Trial k as the solver plays it: seed k, the stroke a few frames late and wobbled by a hand.
int Wins(const std::string& map, const nlohmann::json& script, int trials) {
    int wins = 0;
    for (int k = 1; k <= trials; ++k) {
        Outcome o = PlayMap(kPlace, map, ApplyTrial(script, TrialNumber(k)), TrialNumber(k).seed);
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_TRUE(o.result) << map << " trial " << k << " gave no result";
        if (ProofVerbose())
            std::printf("%s trial %d: result %d won %d length %.2f\n", map.c_str(), k, o.result, o.won,
                        o.length);
        if (o.result && o.won) ++wins;
    }
    return wins;
}

class PendingProofs : public ::testing::TestWithParam<std::string> {};

TEST_P(PendingProofs, SolutionsWinTheUnshieldedAndTheNaiveLinesLose) {
    const std::string name = GetParam();
    const std::string map = "levels/pending/" + name;
    nlohmann::json file = DataFile(map + ".json");
    ASSERT_TRUE(file.is_object()) << name;
    ASSERT_TRUE(file.contains("solutions") && !file["solutions"].empty()) << name;
    ASSERT_TRUE(file.contains("noShield") && file.contains("naive")) << name;
    const int trials = ProofTrials();
    for (const auto& solution : file["solutions"])
        EXPECT_GE(Wins(map, solution, trials), trials - 1) << name << " solution " << solution.dump();
    EXPECT_LE(Wins(map, file["noShield"], trials), 1) << name;
    // The obvious line loses at least seven times in ten.
    EXPECT_LE(Wins(map, file["naive"], trials), trials - 7 * trials / 10) << name;
}

INSTANTIATE_TEST_SUITE_P(Hazards, PendingProofs, ::testing::ValuesIn(PendingLevels()),
                         [](const auto& info) { return "level_" + info.param; });

}  // namespace
}  // namespace pv::test
