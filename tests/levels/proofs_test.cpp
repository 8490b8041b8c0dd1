// Every normal level of the first map is won by its recorded solutions and lost without a shield, under
// ten seeds each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "level_play.h"

namespace pv::test {
namespace {

// Ten seeds prove a level. The sanitizer run sets PV_PROOF_SEEDS lower: there the point is to drive every
// level's code paths under the checkers, and the odds are proven by the optimised run.
int Seeds() {
    const char* v = std::getenv("PV_PROOF_SEEDS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? std::min(n, 10) : 10;
}

// PV_LEVELS="3" or "1,4" narrows a run to some levels while tuning them.
bool Selected(int level) {
    const char* only = std::getenv("PV_LEVELS");
    if (!only || !*only) return true;
    std::string list = std::string(",") + only + ",";
    return list.find("," + std::to_string(level) + ",") != std::string::npos;
}

class Proofs : public ::testing::TestWithParam<int> {};

TEST_P(Proofs, SolutionsWinAndTheUnshieldedLineLoses) {
    int n = GetParam();
    if (!Selected(n)) GTEST_SKIP();
    const int kSeeds = Seeds();
    nlohmann::json file = LevelFile(n);
    ASSERT_TRUE(file.is_object()) << "level " << n;
    ASSERT_TRUE(file.contains("solutions") && !file["solutions"].empty()) << "level " << n;
    ASSERT_TRUE(file.contains("noShield")) << "level " << n;
    float three = file["object"]["components"][0].value("_length3Star", 0.0f);
    double shortest = 1e9;
    for (const auto& solution : file["solutions"]) {
        int wins = 0;
        for (uint64_t seed = 1; seed <= static_cast<uint64_t>(kSeeds); ++seed) {
            Outcome o = PlayLevel(n, solution, seed);
            EXPECT_TRUE(o.error.empty()) << o.error;
            if (std::getenv("PV_LEVELS_VERBOSE"))
                std::printf("level %d seed %llu: result %d won %d stars %d length %.2f\n", n,
                            static_cast<unsigned long long>(seed), o.result, o.won, o.stars, o.length);
            if (o.result && o.won) {
                ++wins;
                shortest = std::min(shortest, o.length);
            }
        }
        EXPECT_GE(wins, kSeeds - 1) << "level " << n << " solution " << solution.dump();
    }
    if (shortest < 1e9) {
        EXPECT_LE(shortest, three) << "the shortest solution of level " << n << " earns 3 stars";
    }

    int losses = 0;
    for (uint64_t seed = 1; seed <= static_cast<uint64_t>(kSeeds); ++seed) {
        Outcome o = PlayLevel(n, file["noShield"], seed);
        if (std::getenv("PV_LEVELS_VERBOSE"))
            std::printf("level %d no shield seed %llu: result %d won %d\n", n,
                        static_cast<unsigned long long>(seed), o.result, o.won);
        if (o.result && !o.won) ++losses;
    }
    EXPECT_GE(losses, kSeeds - 1) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(Normal, Proofs, ::testing::Range(1, 11));

}  // namespace
}  // namespace pv::test
