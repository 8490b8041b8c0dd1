// The settings switches and the win panel's coin shower.
#include <gtest/gtest.h>

#include "level/level_services.h"
#include "menu_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_setting.h"
#include "screens/ui_win.h"

namespace pv::test {
namespace {

// Checks the settings switches, the home panel's fallback to the map list, and the win panel's
// coins, star label and icon pulse. Tests of whole screens go through MenuRun, while two coin
// tests use a bare World with a hand-wired WinPanel, which allows small time steps and counts
// sounds through a ServiceProbe. There, launches are counted as children of the coins' parent and
// landings as Coin_2 sounds, so the two can be matched frame by frame. The last test uses the
// level scene's own popup and the service call behind it.
TEST(Settings, TheClickPlaysBeforeTheSoundSwitchFlips) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    ASSERT_TRUE(run.Tap("Canvas/Safe/Home/Settings"));
    auto* settings = run.Get<UISetting>("Canvas/Safe/Settings");
    ASSERT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(settings->icSoundOn->activeSelf());
    EXPECT_FALSE(settings->icSoundOff->activeSelf());
    const std::string sw = "Canvas/Safe/Settings/Panel/Sound/Switch";

    // The baseline is taken with the panel already open, so only taps on the switch are measured.
    int clicks = run.Count("sound", "Button_Click_Kimu");
    ASSERT_TRUE(run.Tap(sw));  // on -> off: the click is still heard
    EXPECT_EQ(run.Count("sound", "Button_Click_Kimu"), clicks + 1);
    EXPECT_FALSE(run.pref().Sound());
    // The stored value is the reverse of the flag: sound off is written as 1.
    EXPECT_EQ(run.world->GetModule<StoreModule>()->store().GetInt("Sound"), 1);
    EXPECT_FALSE(settings->icSoundOn->activeSelf());
    EXPECT_TRUE(settings->icSoundOff->activeSelf());

    ASSERT_TRUE(run.Tap(sw));  // off -> on: no click
    // The click plays under the old setting, which is still off at this tap, so the count stays.
    EXPECT_EQ(run.Count("sound", "Button_Click_Kimu"), clicks + 1);
    EXPECT_TRUE(run.pref().Sound());
    EXPECT_TRUE(settings->icSoundOn->activeSelf());

    ASSERT_TRUE(run.Tap("Canvas/Safe/Settings/Panel/Music/Switch"));
    EXPECT_FALSE(run.pref().Music());
    EXPECT_TRUE(settings->icMusicOff->activeSelf());
    // Shown again, the icons follow the stored settings.
    run.pref().SetMusic(true);
    ASSERT_TRUE(run.Tap("Canvas/Safe/Settings/Panel/Back"));
    EXPECT_TRUE(run.At("Canvas/Safe/Home")->activeSelf());
    ASSERT_TRUE(run.Tap("Canvas/Safe/Home/Settings"));
    EXPECT_TRUE(settings->icMusicOn->activeSelf());
    EXPECT_FALSE(settings->icMusicOff->activeSelf());
}

TEST(HomePanel, PlayWithoutAnyMapOpensTheMapList) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    // With no entry in MapStars there is no map to go to, so the normal mode button falls back to
    // the map list.
    run.pref().MapStars.clear();
    ASSERT_TRUE(run.Tap("Canvas/Safe/Home/Modes/Normal"));
    EXPECT_FALSE(run.At("Canvas/Safe/Home")->activeSelf());
    EXPECT_TRUE(run.At("Canvas/Safe/Maps")->activeSelf());
}

// A bare win panel: a collect button, a gold icon, a coin template and the coins' parent.
struct WinPanel {
    // Wires UIWin's references by hand. The button and the gold icon are placed far apart, so a
    // coin's resting place shows that it travelled to the icon. The world is borrowed and must
    // outlive this struct.
    explicit WinPanel(World& w) : world(w) {
        // A probe already in the world is reused, so that calls are recorded in one place.
        probe = w.GetModule<ServiceProbe>() ? w.GetModule<ServiceProbe>() : w.AddModule<ServiceProbe>();
        Object* root = w.CreateObject("Win");
        collect = w.CreateObject("Collect", root);
        collect->transform().SetPosition({100, 200, 0});
        gold = w.CreateObject("Gold", root);
        gold->transform().SetPosition({400, 900, 0});
        coins = w.CreateObject("Coins", root);
        coin = w.CreateObject("Coin", root);
        coin->SetActive(false);
        win = root->AddComponent<UIWin>();
        win->collect.Reset(collect);
        win->icCoinRt.Reset(gold);
        win->coinPrefab.Reset(coin);
        win->coinParent.Reset(coins);
    }
    // Counts recorded sounds of one clip. The default given to value() covers a call that carries
    // no clip.
    int Calls(const std::string& clip) {
        int n = 0;
        for (auto& c : probe->calls)
            if (c.op == "PlaySound" && c.value.value("clip", "") == clip) ++n;
        return n;
    }
    World& world;
    ServiceProbe* probe;
    Object *collect, *gold, *coins, *coin;
    UIWin* win;
};

TEST(WinPanel, TheCoinShowerLaunchesFiveToNineCoinsThatLandHalfASecondLater) {
    // The number of coins may differ from seed to seed, so several are tried against the same
    // range of 5 to 9.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        World w(seed);
        WinPanel p(w);
        const double dt = 0.005;  // 0.025 s is five frames
        p.win->DoAnimation();
        EXPECT_EQ(p.Calls("Coin_1"), 1);
        std::vector<int> launchFrames;
        std::vector<int> landFrames;
        size_t launched = p.coins->children().size();
        int landed = 0;
        // Coins launched inside DoAnimation itself count as frame 0, before any step.
        if (launched) launchFrames.push_back(0);
        // 400 frames are two seconds. Nine coins 0.025 s apart are all launched by 0.2 s and
        // landed by about 0.7 s.
        for (int frame = 1; frame <= 400; ++frame) {
            w.Step(dt);
            // Catches up one coin at a time, so two coins launched in one frame would record that
            // frame twice.
            for (size_t n = p.coins->children().size(); launched < n; ++launched)
                launchFrames.push_back(frame);
            for (int n = p.Calls("Coin_2"); landed < n; ++landed)
                landFrames.push_back(frame);
        }
        int count = static_cast<int>(launchFrames.size());
        EXPECT_GE(count, 5);
        EXPECT_LE(count, 9);
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(launchFrames[static_cast<size_t>(i)] - launchFrames[static_cast<size_t>(i) - 1], 5);
        // Fatal, because the loop below uses one index for both lists and pairs the coins in
        // order.
        ASSERT_EQ(landFrames.size(), launchFrames.size());
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR((landFrames[static_cast<size_t>(i)] - launchFrames[static_cast<size_t>(i)]) * dt, 0.5,
                        0.011);
        // Landed coins stay on as inactive children at the gold icon's x of 400, which is why the
        // child count can stand for the number of launches.
        for (auto& c : p.coins->children()) {
            EXPECT_FALSE(c->activeSelf());
            EXPECT_NEAR(c->transform().position().x, 400, 1e-3);
        }
    }
}

TEST(WinPanel, ACoinShowerStopsWhenThePanelGoesAway) {
    World w(3);
    WinPanel p(w);
    p.win->DoAnimation();
    // 0.03 s is past the first 0.025 s interval but far short of a landing at 0.5 s, so coins are
    // in flight when the panel is destroyed.
    w.Step(0.03);
    size_t launched = p.coins->children().size();
    ASSERT_GE(launched, 1u);
    Object* coins = p.coins;
    (void)coins;
    w.DestroyImmediate(p.win->gameObject());
    // One second is twice the flight time, so a coin that outlived the panel would have landed and
    // been heard.
    for (int i = 0; i < 100; ++i)
        w.Step(0.01);
    EXPECT_EQ(p.Calls("Coin_2"), 0);  // the coins went with the panel
}

TEST(WinPanel, TheIconLoopsStartOnceAndTheStarLabelFollowsEveryShowing) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    World& w = *run.world;
    Object* root = w.CreateObject("Win");
    // Inactive until the references are set, so the first showing already finds the icon and the
    // label.
    root->SetActive(false);
    Object* icon = w.CreateObject("Gold Icon", root);
    Object* text = w.CreateObject("Stars", root);
    auto* label = text->AddComponent<Label>();
    auto* win = root->AddComponent<UIWin>();
    win->iconGold.Reset(icon);
    win->txtStar.Reset(label);
    root->SetActive(true);
    const std::string outOf = "/" + std::to_string(3 * run.pref().Maps.size());
    EXPECT_EQ(label->text, "0" + outOf);
    // The stars change while the panel is showing; the label is read again only after it has been
    // hidden and shown.
    run.pref().SetStar(1, 3, false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(label->text, "3" + outOf);
    // One pulse at a time: 0.5 s rest, 0.5 s swing, forever.
    float maxScale = 1;
    // Three seconds cover about three cycles of rest and swing.
    for (int i = 0; i < 60 * 3; ++i) {
        w.Step(1.0 / 60);
        maxScale = std::max(maxScale, icon->transform().localScale().x);
    }
    // One tween on the icon after two showings proves that the second did not start another loop.
    EXPECT_EQ(Tweens(w).KillAll(*icon), 1);
    EXPECT_GT(maxScale, 1.02f);
    EXPECT_LE(maxScale, 1.1001f);
}

TEST(WinPanel, TheLevelScenesWinPopupRunsTheCoinShowerOnTheHudsRequest) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    run.pref().StartSequence(run.pref().LoadSlider(1, false, false, false, false));
    run.StepUntil([&] { return run.world->sceneName() == "GamePlay"; }, 3);
    ASSERT_EQ(run.world->sceneName(), "GamePlay");
    Object* win = run.At("Canvas/Win");
    win->SetActive(true);
    ASSERT_NE(win->GetComponent<UIWin>(), nullptr);
    // This popup's coins are added among its own children, so they are counted as the difference
    // from here.
    size_t before = win->children().size();
    svc::UIWinDoAnimation(win);
    run.Step(60);
    size_t coins = win->children().size() - before;
    EXPECT_GE(coins, 5u);
    EXPECT_LE(coins, 9u);
    EXPECT_EQ(run.Count("sound", "Coin_1"), 1);
}

}  // namespace
}  // namespace pv::test
