// Attempts played from a snapshot taken just before the stroke end as the same attempts played from a
// fresh world: trials of the proofs and a few strokes of each kind, on levels with loose blocks and two dogs.
#include <gtest/gtest.h>

#include <array>

#include "app/attempts.h"
#include "app/trials.h"
#include "level_play.h"

namespace pv::test {
namespace {

// Holds the quick ways of trying a level to the results of the slow one. The first test runs
// scripts with RunLevel, then plays the same scripts and seeds through SnapshotAttempts and
// compares the outcomes. Both sides take their variations from TrialNumber, so the second test
// checks that a trial depends on its number alone and that its wobble and delay keep to their
// limits.
TEST(SnapshotAttempts, EndAsFreshRunsDo) {
    struct Case {
        int level;
        nlohmann::json script;
    };
    std::vector<Case> cases;
    for (int level : {1, 5, 6}) {
        nlohmann::json file = LevelFile(level);
        cases.push_back({level, file["solutions"][0]});
        cases.push_back({level, file["noShield"]});
        // A flat stroke 2.4 units wide, from x -1.2 to 1.2, that is no recorded proof. With it
        // there are 3 levels, 3 scripts and 3 trials each, 27 attempts in total.
        cases.push_back({level, StrokeScript({{-1.2f, -3.2f}, {1.2f, -3.2f}}, 0.6, 0.3)});
    }
    int wins = 0, losses = 0;
    for (const Case& c : cases) {
        LevelRunOptions options;
        options.level.level = c.level;
        options.dataDir = PV_DATA_DIR;
        std::vector<Script> scripts;
        std::vector<LevelRunResult> fresh;
        // Fresh runs first: a world alive beside them would share the game's singletons.
        for (int k : {3, 11, 12}) {
            Trial trial = TrialNumber(k);
            Script script;
            std::string error;
            ASSERT_TRUE(ParseScript(ApplyTrial(c.script, trial), script, error)) << error;
            options.seed = trial.seed;
            // Results and scripts are added in step, so index i means the same trial in both
            // lists.
            fresh.push_back(RunLevel(options, script));
            scripts.push_back(script);
            ASSERT_TRUE(fresh.back().result)
                << "level " << c.level << " trial " << k << " " << fresh.back().error;
        }
        SnapshotAttempts attempts(options, 0.6);
        for (size_t i = 0; i < scripts.size(); ++i) {
            // This list must keep the order of the trial numbers in the loop above, or an attempt
            // would get another trial's seed.
            AttemptResult fast = attempts.Play(TrialNumber(std::array{3, 11, 12}[i]).seed, scripts[i]);
            ASSERT_TRUE(fast.played) << "level " << c.level;
            EXPECT_EQ(fast.won, fresh[i].won)
                << "level " << c.level << " case " << i << " " << c.script.dump();
            EXPECT_EQ(fast.stars, fresh[i].stars) << "level " << c.level;
            EXPECT_FLOAT_EQ(fast.length, static_cast<float>(fresh[i].length)) << "level " << c.level;
            (fresh[i].won ? wins : losses) += 1;
        }
    }
    // Agreement would say little if the attempts all ended alike, so both outcomes have to occur.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST(Trials, AreFixedPerNumberAndStayWithinAHandsReach) {
    std::vector<Vec2> points{{0, 0}, {1, 0}, {1, 1}};
    double spread = 0;
    int late = 0;
    for (int k = 1; k <= 200; ++k) {
        Trial t = TrialNumber(k);
        EXPECT_EQ(t.seed, static_cast<uint64_t>(k));
        EXPECT_GE(t.delayFrames, 0);
        EXPECT_LE(t.delayFrames, kTrialMaxDelay);
        late += t.delayFrames > 0;
        // The trial is made anew from its number for the second call, so equal points show that
        // nothing carries over between calls.
        std::vector<Vec2> a = Wobble(points, t), b = Wobble(points, TrialNumber(k));
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x);
            spread += (a[i].x - points[i].x) * (a[i].x - points[i].x) +
                      (a[i].y - points[i].y) * (a[i].y - points[i].y);
        }
    }
    // The root mean square over 200 trials, 3 points and 2 coordinates, 1200 offsets in all,
    // estimates the wobble's standard deviation about zero.
    double sigma = std::sqrt(spread / (200 * 3 * 2));
    EXPECT_NEAR(sigma, kTrialWobble, 0.01);
    EXPECT_GT(late, 120) << "most trials start late";
    nlohmann::json moved = ApplyTrial(StrokeScript(points, 0.6, 0.3), TrialNumber(4));
    // Delays are counted in frames of a sixtieth of a second: 6 frames would move the stroke from
    // 0.6 to 0.7.
    EXPECT_NEAR(moved["steps"][0]["at"].get<double>(), 0.6 + TrialNumber(4).delayFrames / 60.0, 1e-9);
}

}  // namespace
}  // namespace pv::test
