// Every normal level, played under trials a hand would give it (seed k, the stroke a few
// frames late, every point wobbled) beyond the first ten seeds: its recorded solutions win and earn at
// least two stars, the unshielded line loses, and from level 3 on the obvious first try loses too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/trials.h"
#include "level_play.h"

namespace pv::test {
namespace {

struct Tally {
    int wins = 0;
    int played = 0;
    int fewestStars = 3;
    std::string errors;
};

Tally PlayTrials(int level, const nlohmann::json& script, int count, const char* what) {
    Tally t;
    for (int k = kProofFirstTrial; k < kProofFirstTrial + count; ++k) {
        Trial trial = TrialNumber(k);
        Outcome o = PlayLevel(level, ApplyTrial(script, trial), trial.seed);
        if (!o.error.empty()) t.errors += o.error + "; ";
        if (ProofVerbose())
            std::printf("level %d %s trial %d: result %d won %d stars %d length %.2f\n", level, what, k,
                        o.result, o.won, o.stars, o.length);
        ++t.played;
        if (o.result && o.won) {
            ++t.wins;
            t.fewestStars = std::min(t.fewestStars, o.stars);
        }
    }
    return t;
}

class Proofs : public ::testing::TestWithParam<int> {};

TEST_P(Proofs, SolutionsWinTheUnshieldedAndTheNaiveLinesLose) {
    int n = GetParam();
    if (!LevelSelected("PV_LEVELS", n)) GTEST_SKIP();
    const int trials = ProofTrials();
    nlohmann::json file = LevelFile(n);
    ASSERT_TRUE(file.is_object()) << "level " << n;
    EXPECT_FALSE(file.value("title", "").empty()) << "level " << n << " has a title";
    ASSERT_TRUE(file.contains("solutions") && !file["solutions"].empty()) << "level " << n;
    ASSERT_TRUE(file.contains("noShield")) << "level " << n;

    for (const auto& solution : file["solutions"]) {
        Tally t = PlayTrials(n, solution, trials, "solution");
        EXPECT_TRUE(t.errors.empty()) << t.errors;
        EXPECT_GE(t.wins, trials - 1) << "level " << n << " solution " << solution.dump();
        if (t.wins > 0) {
            EXPECT_GE(t.fewestStars, 2) << "level " << n << ": a recorded solution earns two stars";
        }
    }

    Tally bare = PlayTrials(n, file["noShield"], trials, "no shield");
    EXPECT_LE(bare.wins, 1) << "level " << n << " is lost without a shield";

    if (n < 3) return;
    ASSERT_TRUE(file.contains("naive")) << "level " << n << " records its obvious first try";
    Tally naive = PlayTrials(n, file["naive"], trials, "naive");
    // At least 7 of 10 lost: the level's idea, not the obvious line, decides it.
    int mostWins = trials - static_cast<int>(std::ceil(0.7 * trials));
    EXPECT_LE(naive.wins, mostWins) << "level " << n << " naive " << file["naive"].dump();
}

// The numbers of the normal level files there are.
std::vector<int> NormalLevels() {
    std::vector<int> numbers;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(PV_DATA_DIR) / "levels" / "normal", ec))
        if (e.path().extension() == ".json") numbers.push_back(std::atoi(e.path().stem().string().c_str()));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

INSTANTIATE_TEST_SUITE_P(Normal, Proofs, ::testing::ValuesIn(NormalLevels()));

// The first level's guide: a closed circle of 35 points around its target, run round clockwise from the
// last point. A player who traces it at a normal pace wins.
TEST(TutorialGuide, TracedInEightTenthsOfASecondWins) {
    nlohmann::json file = LevelFile(1);
    const nlohmann::json* target = nullptr;
    std::string targetPath;
    for (const auto& child : file["object"]["children"])
        if (child.value("name", "") == "LineTutorial")
            for (const auto& c : child["components"])
                if (c.value("type", "") == "TutorialLine") targetPath = c.value("ObjsToCircle", "");
    ASSERT_EQ(targetPath.rfind("Level/", 0), 0u) << "the guide circles an object of the level";
    for (const auto& child : file["object"]["children"])
        if ("Level/" + child.value("name", "") == targetPath) target = &child;
    ASSERT_NE(target, nullptr) << targetPath;
    float cx = (*target)["position"][0].get<float>(), cy = (*target)["position"][1].get<float>();
    nlohmann::json stroke = nlohmann::json::array();
    for (int i = 34; i >= 0; --i) {
        float a = static_cast<float>(i) / 35 * 2 * 3.1415927f;
        stroke.push_back({cx + 1.5f * std::cos(a), cy + 1.5f * std::sin(a)});
    }
    nlohmann::json script = {{"after", "scene_loaded:GamePlay"},
                             {"steps", {{{"at", 0.6}, {"stroke", stroke}, {"duration", 0.8}}}}};
    const int trials = ProofTrials();
    Tally t = PlayTrials(1, script, trials, "guide");
    EXPECT_GE(t.wins, trials - 1) << "the traced guide wins";
}

}  // namespace
}  // namespace pv::test
