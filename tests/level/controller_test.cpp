// The level controller: level choice, gold and stars, countdowns, phases, results and their events.
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace pv::test {
namespace {

using Stars = std::map<int, std::vector<int>>;

// Stars are stored per map of ten levels, with maps counted from 1 and entries from 0. Level 25
// gives (25 - 1) / 10 = 2, so map 3, and (25 - 1) % 10 = 4, so entry 4. A stored 0 means not yet
// won and pays 20; a level won before pays nothing. Level 35 falls back to template 30 and takes
// that level's 2 stars from map 3, entry 9. Hard mode pays 25 even when the level is already
// marked as won, and reports no current stars.
TEST(CreateLevel, GoldAndStarsByMode) {
    std::vector<int> map3(5, 0), map3Won(5, 0), tenWon(10, 3), lastTwo(10, 3);
    map3Won[4] = 2;
    lastTwo[9] = 2;
    struct Case {
        const char* name;
        ModePlay mode;
        int selected;
        Stars stars;
        std::vector<int> hard;
        int level, gold, starCurrent;
    } cases[] = {
        {"level 25 not yet won", ModePlay::Normal, 25, {{1, tenWon}, {2, tenWon}, {3, map3}}, {}, 25, 20, 0},
        {"level 25 won with 2", ModePlay::Normal, 25, {{1, tenWon}, {2, tenWon}, {3, map3Won}}, {}, 25, 0, 2},
        {"level 10: map 1, entry 9", ModePlay::Normal, 10, {{1, lastTwo}}, {}, 10, 0, 2},
        {"level 11: map 2, entry 0", ModePlay::Normal, 11, {{1, tenWon}, {2, {1}}}, {}, 11, 0, 1},
        {"level 35 plays template 30",
         ModePlay::Normal,
         35,
         {{1, tenWon}, {2, tenWon}, {3, lastTwo}},
         {},
         30,
         0,
         2},
        {"hard level 4 pays again", ModePlay::Hard, 4, {{1, {0}}}, {1, 1, 1, 1, 1}, 4, 25, 0},
    };
    for (const auto& c : cases) {
        LevelWorld lw;
        PrefManager* p = lw.StartProfile();
        // Mode, stars and selection must be on the profile before the scene is built, since gold
        // and current stars are worked out from them by the first frame.
        p->CurrentMode = c.mode;
        p->MapStars = c.stars;
        p->HardMapStars = c.hard;
        p->SetSelectedLevel(c.selected, c.mode);
        lw.BuildScene();
        lw.Step(1.0 / 60);
        EXPECT_EQ(lw.gcon->level, c.level) << c.name;
        EXPECT_EQ(lw.gcon->goldEarn(), c.gold) << c.name;
        EXPECT_EQ(lw.gcon->starCurrent, c.starCurrent) << c.name;
        EXPECT_EQ(lw.container->children().size(), 1u) << c.name;
    }
}

// The template asks for 12 s in every case, yet only normal level 1 uses it. Later normal levels
// run 7 s, and hard and boss levels 8 s, boss level 1 included. Tests that wait for the end of a
// countdown depend on these times.
TEST(CreateLevel, CountdownBannerAndStartEvent) {
    struct Case {
        ModePlay mode;
        int level;
        float countdown;
        bool banner;
        const char* event;
    } cases[] = {
        {ModePlay::Normal, 1, 12, false, "PLAY_LEVEL_1"},  // only the first level has its own time
        {ModePlay::Normal, 2, 7, true, "PLAY_LEVEL_2"},
        {ModePlay::Hard, 7, 8, true, "PLAY_HARD_LEVEL_7"},
        {ModePlay::Boss, 1, 8, true, "PLAY_BOSS_LEVEL_1"},
    };
    for (const auto& c : cases) {
        LevelWorld lw({{"plain", PlainLevel({{"_timePlay", 12}})}});
        PrefManager* p = lw.StartProfile();
        p->CurrentMode = c.mode;
        p->MapStars = {{1, {3, 0}}};
        p->SetSelectedLevel(c.level, c.mode);
        lw.BuildScene();
        lw.Step(1.0 / 60);
        EXPECT_FLOAT_EQ(lw.gcon->_setTime, c.countdown) << c.event;
        EXPECT_FLOAT_EQ(lw.gcon->timeLeft, c.countdown) << c.event;
        EXPECT_EQ(lw.probe->Last("ShowBanner"), c.banner) << c.event;
        // Calling front() on an empty list is undefined, so the test stops here if nothing was
        // tracked.
        ASSERT_FALSE(lw.Tracked().empty());
        EXPECT_EQ(lw.Tracked().front(), c.event);
    }
}

// The start delay is longer than one frame and over by 1/60 + 0.1 s, about 0.117 s. That is why
// other tests step 0.1 s before they draw.
TEST(Phases, PreparingEndsAfterTheStartDelayAndPlayStartsWithTheLine) {
    LevelWorld lw;
    lw.StartProfile();
    Object* loading = lw.world.CreateObject("Loading");
    lw.pref->loadingPop = loading;
    lw.BuildScene();
    lw.Step(1.0 / 60);
    EXPECT_TRUE(lw.gcon->prepare);
    EXPECT_TRUE(loading->activeSelf());
    lw.Step(0.1);
    EXPECT_FALSE(lw.gcon->prepare);
    EXPECT_FALSE(loading->activeSelf());
    // Bees wait hidden and reset; the line starts play.
    ASSERT_EQ(lw.gcon->Enemies.size(), 6u);
    for (auto& b : lw.gcon->Enemies) {
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(b->GetComponent<BeeController>()->resets, 1);
    }
    // StartGame can be called at any moment, but without a line it must leave the bees hidden and
    // the countdown unstarted.
    lw.ui->StartGame();  // no line yet: nothing happens
    EXPECT_FALSE(lw.gcon->playing);
    lw.DrawLine(5);
    EXPECT_TRUE(lw.gcon->playing);
    for (auto& b : lw.gcon->Enemies) {
        EXPECT_TRUE(b->activeSelf());
        EXPECT_TRUE(b->GetComponent<BeeController>()->inAttack);
    }
    auto* dog = lw.gcon->targets.at(0)->GetComponent<DogController>();
    // The dog is checked for its body only after the line: it belongs to play, like the bodies of
    // the loose blocks.
    EXPECT_TRUE(dog->hasBody);
    EXPECT_EQ(lw.probe->Last("PlaySound")["clip"], "Sound_Bee");
}

TEST(Results, AWinAfterTheCountdownStoresStarsAndReportsOnce) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    lw.BuildScene();
    lw.Step(0.1);
    lw.DrawLine(10);  // two stars
    lw.Step(7.5);
    EXPECT_TRUE(lw.gcon->victory);
    // The win stores the stars at once, but the list still has a single entry. The next level is
    // added only when the check mark is done, which the last block of this test covers.
    EXPECT_EQ(p->MapStars[1], (std::vector<int>{2}));
    EXPECT_EQ(lw.store->GetInt("done_tutorial", 0), 1);
    EXPECT_EQ(lw.dogState(), StateDog::Win);
    auto results = lw.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["mode"], "normal");
    EXPECT_EQ(results[0]["level"], 1);
    EXPECT_EQ(results[0]["won"], true);
    EXPECT_EQ(results[0]["stars"], 2);
    EXPECT_FLOAT_EQ(results[0]["length"].get<float>(), 10);
    std::vector<std::string> wins;
    // rfind with position 0 matches only at the start of the string, so this keeps events that
    // begin with WIN and ignores the others. Comparing the whole list also catches a win that is
    // tracked twice.
    for (auto& e : lw.Tracked())
        if (e.rfind("WIN", 0) == 0) wins.push_back(e);
    EXPECT_EQ(wins, (std::vector<std::string>{"WIN_LEVEL_1"}));
    // After the check mark: the next level unlocked and, with fewer than three stars, the star-collect
    // offer with the total; the first gold is paid.
    lw.Step(1.6);
    EXPECT_EQ(p->MapStars[1], (std::vector<int>{2, 0}));
    EXPECT_TRUE(lw.collectStar->activeSelf());
    EXPECT_EQ(lw.probe->Last("SetLabelText", "Star Count"), "2/90");
    EXPECT_EQ(p->CurrentGold(), 20);
}

// LoseGame is called twice in one frame and once more 0.3 s later, while the sequence is running.
// Only the first call may start it; otherwise there would be several results for one attempt.
TEST(Results, TwoDogsDyingStartOneLoseSequence) {
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(0.1);
    lw.DrawLine(5);
    lw.Step(0.5);
    lw.gcon->LoseGame();
    lw.gcon->LoseGame();
    lw.Step(0.3);
    lw.gcon->LoseGame();
    EXPECT_TRUE(lw.checker->activeSelf());
    // Together with the 0.3 s before it, this covers the whole lose sequence, which ends with the
    // level removed and the game paused.
    lw.Step(2.5);
    auto results = lw.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], false);
    EXPECT_EQ(results[0]["stars"], 0);
    EXPECT_EQ(lw.probe->Count("ShowInterstitial"), 0);
    EXPECT_TRUE(lw.container->children().empty());
    EXPECT_TRUE(lw.gcon->pausing);
}

// Losing is only a state until its sequence has run out. While it is pending, a dog that stops
// swimming after the countdown still turns the attempt into a win, and the pending lose must then
// be dropped.
TEST(Results, AWinAfterTheCountdownCancelsTheLoseOfASwimmingDog) {
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(0.1);
    lw.DrawLine(5);
    auto* dog = lw.gcon->targets.at(0)->GetComponent<DogController>();
    dog->swiming = true;
    lw.Step(7.2);
    ASSERT_TRUE(lw.gcon->losing());
    dog->swiming = false;
    lw.Step(0.1);
    EXPECT_TRUE(lw.gcon->victory);
    // 3 s is longer than the 2.8 s in which the lose sequence of the previous test finishes. A
    // lose that was not cancelled would have added a second result and emptied the container by
    // now.
    lw.Step(3);
    auto results = lw.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], true);
    EXPECT_FALSE(lw.container->children().empty());
}

// A dog that has died when the countdown ends loses the level; a sting so close to the end that its
// death is not yet reported is forgiven, and the dog wins.
TEST(Results, ADeadDogAtTheEndOfTheCountdownLoses) {
    // The two kinds of hurt reach the controller differently. A sting goes through CheckHit and is
    // reported with a delay, which lies between 0.3 and 0.6 s by the cases below; spikes start the
    // dying sequence directly, so 0.1 s is enough to lose.
    enum class Hurt { Sting, Spikes };
    struct Case {
        const char* name;
        Hurt hurt;
        float beforeEnd;  // seconds of countdown left when the dog is hurt
        bool won;
    } cases[] = {
        {"sting 1.2 s before the end", Hurt::Sting, 1.2f, false},
        {"sting 0.6 s before the end", Hurt::Sting, 0.6f, false},
        {"sting 0.3 s before the end", Hurt::Sting, 0.3f, true},
        {"spikes 0.1 s before the end", Hurt::Spikes, 0.1f, false},
    };
    for (const auto& c : cases) {
        LevelWorld lw;
        PrefManager* p = lw.StartProfile();
        lw.BuildScene();
        lw.Step(0.1);
        lw.DrawLine(5);
        // Stepping frame by frame stops at most one frame (about 0.017 s) past the wanted time,
        // which is small against the gaps between the cases. The loop needs a running countdown,
        // hence the line before it: if timeLeft stood still, it would not end.
        while (lw.gcon->timeLeft > c.beforeEnd)
            lw.Step(1.0 / 60);
        auto* dog = lw.gcon->targets.at(0)->GetComponent<DogController>();
        if (c.hurt == Hurt::Sting)
            dog->CheckHit();
        else
            dog->StartSequence(dog->dying(false));
        // Covers the rest of the countdown, at most 1.2 s, and the result that follows it.
        lw.Step(3);
        auto results = lw.Results();
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0]["won"], c.won) << c.name;
        EXPECT_EQ(p->CurrentGold(), c.won ? 20 : 0) << c.name;
        EXPECT_EQ(p->MapStars[1][0], c.won ? 3 : 0) << c.name;
        EXPECT_EQ(lw.probe->Last("SetImageSprite", "Checker"), c.won ? "hud/check" : "hud/cross") << c.name;
    }
}

// Once the win is recorded, LoseGame must be ignored: no second result is reported and the check
// mark is not replaced by a cross.
TEST(Results, ALoseAfterTheWinChangesNothing) {
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(0.1);
    lw.DrawLine(5);
    lw.Step(7.5);
    lw.gcon->LoseGame();
    lw.Step(2.5);
    EXPECT_EQ(lw.Results().size(), 1u);
    EXPECT_EQ(lw.probe->Last("SetImageSprite", "Checker"), "hud/check");
}

// The event names the level of the current mode, while the interstitial depends on the selected
// normal level. Hard level 3 with normal level 1 therefore shows none, and boss level 2 with
// normal level 5 shows one.
TEST(Replay, EventsAndInterstitialsByModeAndLevel) {
    struct Case {
        ModePlay mode;
        int normalLevel, modeLevel;
        const char* event;
        int interstitials;
    } cases[] = {
        {ModePlay::Normal, 1, 1, "REPLAY_LEVEL_1", 0},
        {ModePlay::Normal, 2, 2, "REPLAY_LEVEL_2", 1},
        {ModePlay::Hard, 1, 3, "REPLAY_HARD_LEVEL_3", 0},  // the normal level decides
        {ModePlay::Boss, 5, 2, "REPLAY_BOSS_LEVEL_2", 1},
    };
    for (const auto& c : cases) {
        LevelWorld lw;
        PrefManager* p = lw.StartProfile();
        p->CurrentMode = c.mode;
        p->MapStars = {{1, {3, 3, 3, 3, 0}}};
        p->SetSelectedLevel(c.normalLevel, ModePlay::Normal);
        // Each mode keeps its own selection, so choosing hard level 3 leaves the normal level at
        // 1.
        if (c.mode != ModePlay::Normal) p->SetSelectedLevel(c.modeLevel, c.mode);
        lw.BuildScene();
        lw.Step(0.1);
        lw.ui->ResetGame(false);
        EXPECT_EQ(lw.Tracked().back(), c.event);
        EXPECT_EQ(lw.probe->Count("ShowInterstitial"), c.interstitials) << c.event;
        EXPECT_TRUE(lw.container->children().empty());
        // A replay drops the attempt: the level is gone at once, and neither a win nor a loss is
        // reported.
        EXPECT_TRUE(lw.Results().empty());
    }
}

// After a normal win the first interstitial comes at level 3, one level later than on a replay,
// where level 2 already shows one. Hard level 1 shows one as well. A skip shows none and is
// tracked as SKIP instead of WIN.
TEST(Results, InterstitialsAfterAWinByLevel) {
    struct Case {
        ModePlay mode;
        int level;
        bool skip;
        int interstitials;
        const char* event;
    } cases[] = {
        {ModePlay::Normal, 2, false, 0, "WIN_LEVEL_2"},    {ModePlay::Normal, 3, false, 1, "WIN_LEVEL_3"},
        {ModePlay::Normal, 3, true, 0, "SKIP_LEVEL_3"},    {ModePlay::Hard, 1, false, 1, "WIN_HARD_LEVEL_1"},
        {ModePlay::Boss, 3, true, 0, "SKIP_BOSS_LEVEL_3"},
    };
    for (const auto& c : cases) {
        LevelWorld lw;
        PrefManager* p = lw.StartProfile();
        p->CurrentMode = c.mode;
        p->MapStars = {{1, {3, 3, 3, 0}}};
        p->HardMapStars = {0, 0, 0, 0, 0};
        p->BossMapStars = {0, 0, 0, 0, 0};
        p->SetSelectedLevel(c.level, c.mode);
        lw.BuildScene();
        lw.Step(0.1);
        if (c.skip) {
            lw.gcon->EarnSkipLevel();
        } else {
            lw.DrawLine(5);
            // Hard and boss countdowns last 8 s and normal ones 7 s from level 2 on; the extra 0.2
            // s lets the win be registered.
            lw.Step(c.mode == ModePlay::Normal ? 7.2 : 8.2);
        }
        // The win popup opens only after the check mark, so checking it right after the win would
        // be too early.
        lw.Step(1.6);
        EXPECT_EQ(lw.probe->Count("ShowInterstitial"), c.interstitials) << c.event;
        auto tracked = lw.Tracked();
        // The start of the level is tracked as well, so the event is searched for and not expected
        // at a fixed place.
        EXPECT_NE(std::find(tracked.begin(), tracked.end(), c.event), tracked.end()) << c.event;
        EXPECT_TRUE(lw.winPanel->activeSelf()) << c.event;  // three stars (or hard): the win popup
    }
}

// There is no step after the skip: the stars and the tutorial flag must be stored within the call
// itself, so they are kept even if the game ends before the next frame.
TEST(Results, ASkipOnLevel1StoresThreeStarsAndTheTutorial) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    lw.BuildScene();
    lw.Step(0.1);
    lw.gcon->EarnSkipLevel();
    EXPECT_EQ(p->MapStars[1][0], 3);
    EXPECT_EQ(lw.store->GetInt("done_tutorial", 0), 1);
    EXPECT_TRUE(lw.gcon->Skipped);
}

// Level 2 is entry 1 of map 1 and starts with 2 stars. A line of 15 leaves the 2 in place, while a
// line of 5 earns three and replaces it, so the stored value only goes up.
TEST(Results, AReplayWithFewerStarsKeepsTheStoredCount) {
    struct Case {
        float length;
        int stored;
    } cases[] = {{15, 2}, {5, 3}};
    for (const auto& c : cases) {
        LevelWorld lw;
        PrefManager* p = lw.StartProfile();
        p->MapStars = {{1, {3, 2, 0}}};
        p->SetSelectedLevel(2, ModePlay::Normal);
        lw.BuildScene();
        lw.Step(0.1);
        lw.DrawLine(c.length);
        lw.Step(7.2);
        EXPECT_EQ(p->MapStars[1][1], c.stored) << c.length;
    }
}

// The preview is counted in wins, not in scenes. Passes 0 to 3 wear skin 5, and the fourth call of
// CheckWinGame, at the end of pass 3, uses it up, so pass 4 is back to skin 1.
TEST(Skin, APreviewIsWornOnFourWonLevels) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    PrefManager::skinPreview = 5;
    p->SetPreview();
    std::vector<int> worn;
    for (int level = 0; level < 6; ++level) {
        // Cleared so that it can't refer to the controller destroyed at the end of the previous
        // pass while the next scene is built.
        lw.gcon = nullptr;
        lw.BuildScene();
        lw.Step(1.0 / 60);
        worn.push_back(lw.gcon->DogSkin);
        p->CheckWinGame();
        // The scene's objects have to go at once, or the next BuildScene would add a second set
        // beside them and lookups by name could find the old ones.
        for (const char* name : {"GameController", "LevelContainter", "HUD"})
            lw.world.DestroyImmediate(lw.world.Find(name));
    }
    EXPECT_EQ(worn, (std::vector<int>{5, 5, 5, 5, 1, 1}));
}

}  // namespace
}  // namespace pv::test
