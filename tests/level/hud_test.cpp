// The HUD: the star bar, the countdown digit and the gold of the win popup.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/ui/animator.h"

namespace pv::test {
namespace {

// The plain level gives three stars up to length 8, two up to 12 and one beyond, with 20 as the
// maximum. Each segment drains over its own stretch: at 10 the middle one shows (12 - 10) / (12 -
// 8) = 0.5, at 16 the first shows (20 - 16) / (20 - 12) = 0.5. The limits are inclusive, so 8
// still earns three stars with the last segment empty.
TEST(StarBar, SegmentsAndStarsByLineLength) {
    struct Case {
        float length;
        float seg0, seg1, seg2;
        int stars;
    } cases[] = {
        {4, 1, 1, 0.5f, 3}, {8, 1, 1, 0, 3},     {10, 1, 0.5f, 0, 2},
        {12, 1, 0, 0, 2},   {16, 0.5f, 0, 0, 1}, {20, 0, 0, 0, 1},
    };
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(1.0 / 60);
    auto* starAnimator = lw.ui->stars[2]->AddComponent<Animator>();
    Object* lost = lw.world.CreateObject("Lost");
    auto* lostAnimator = lost->AddComponent<Animator>();
    lw.ui->starLost2 = lost;
    for (const auto& c : cases) {
        lw.ui->_CheckLineLength(c.length);
        EXPECT_EQ(lw.gcon->starGet, c.stars) << c.length;
        float segs[3] = {c.seg0, c.seg1, c.seg2};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lw.probe->Last("SetImageFill", "Bar " + std::to_string(i)).get<float>(), segs[i],
                        1e-6)
                << c.length << " segment " << i;
        // A star's picture goes off as soon as its segment is no longer full, before the star
        // itself is lost: at length 4 the third picture is off while starGet is still 3.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(lw.probe->Last("SetImageSprite", "Star " + std::to_string(k)),
                      segs[k - 1] == 1 ? "ui/star_on" : "ui/star_off")
                << c.length << " star " << k;
        EXPECT_EQ(starAnimator->enabled(), c.seg1 == 1) << c.length;
        EXPECT_EQ(lostAnimator->enabled(), c.stars == 1) << c.length;
    }
    EXPECT_EQ(lw.probe->Last("SetImageSprite", "Star 0"), nullptr);
}

TEST(StarBar, HardPlayLeavesTheBarAndTheStarsAlone) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    // The mode is set before the scene is built, so the level starts as a hard one.
    p->CurrentMode = ModePlay::Hard;
    lw.BuildScene();
    lw.Step(1.0 / 60);
    lw.ui->_CheckLineLength(4);
    EXPECT_EQ(lw.gcon->starGet, 0);
    EXPECT_EQ(lw.probe->Last("SetImageFill", "Bar 0"), nullptr);
}

TEST(Countdown, DigitsFollowTheWholeSeconds) {
    struct Case {
        float seconds;
        const char* digit;
    } cases[] = {{7, "hud/digit_7"},      {6.99f, "hud/digit_6"}, {0.5f, "hud/digit_0"},
                 {-0.01f, "hud/digit_0"}, {12, "hud/digit_9"},    {-1.5f, "hud/digit_0"}};
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(1.0 / 60);
    for (const auto& c : cases) {
        // ShowTime skips the digit when the whole second is unchanged, so a value far from every
        // case forces it to be set.
        lw.ui->curTime = 100;
        lw.ui->ShowTime(c.seconds);
        EXPECT_EQ(lw.probe->Last("SetImageSprite", "Digit"), c.digit) << c.seconds;
        // The digit is held between 0 and 9 but the fill is not: 12 seconds shows digit 9 with a
        // fill of 12 / 7.
        EXPECT_NEAR(lw.probe->Last("SetImageFill", "Fill Time").get<float>(), c.seconds / 7, 1e-6);
    }
    // Within the same whole second the digit is not set again.
    int before = lw.probe->Count("SetImageSprite");
    // The first call enters second 11 and sets the digit once; the second stays in it and adds
    // nothing.
    lw.ui->ShowTime(11.5f);
    lw.ui->ShowTime(11.2f);
    EXPECT_EQ(lw.probe->Count("SetImageSprite"), before + 1);
}

TEST(WinPopup, DoubleGoldOnAFirstWin) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    lw.BuildScene();
    Object* gold = lw.world.CreateObject("Gold Earn");
    lw.ui->goldEarn = gold;
    lw.Step(0.1);
    lw.DrawLine(5);
    // The level plays for 7 seconds, so 7.2 runs the countdown out and 1.6 more lets the win popup
    // open.
    lw.Step(7.2 + 1.6);
    ASSERT_TRUE(lw.winPanel->activeSelf());
    EXPECT_EQ(lw.probe->Last("SetLabelText", "Gold Earn"), "x20");
    lw.ui->EarnDoubleCollect();
    // Doubling brings the total for the win to 40; it does not add 40 to the 20 already shown.
    EXPECT_EQ(p->CurrentGold(), 40);
    EXPECT_EQ(lw.probe->Last("SetLabelText", "Gold Earn"), "x40");
}

TEST(WinPopup, AReplayOfAWonLevelPaysNothing) {
    LevelWorld lw;
    PrefManager* p = lw.StartProfile();
    // Level 1 is entered as already won with three stars before the scene is built, which is what
    // makes this win a replay.
    p->MapStars = {{1, {3, 0}}};
    lw.BuildScene();
    Object* gold = lw.world.CreateObject("Gold Earn");
    lw.ui->goldEarn = gold;
    lw.Step(0.1);
    lw.DrawLine(5);
    lw.Step(7.2 + 1.6);
    EXPECT_EQ(lw.probe->Last("SetLabelText", "Gold Earn"), "x0");
    EXPECT_EQ(p->CurrentGold(), 0);
}

}  // namespace
}  // namespace pv::test
