// The menu's start, mode locks, mode cards, lock popup words, token gesture and language choice.
#include <gtest/gtest.h>

#include "level/game_controller.h"
#include "menu_fixture.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/local_texts.h"
#include "screens/ui_hard_level.h"
#include "screens/ui_select_boss_level.h"

namespace pv::test {
namespace {

constexpr const char* kHome = "Canvas/Safe/Home";

// Maps 1 and 2 finished, map 3 begun: 21 normal levels passed.
void TwentyOnePassed(Store& s) {
    // One star entry per level passed: 10 + 10 + 1 = 21, which is past the 20 asked for Hard and
    // short of the 28 asked for Boss, so this one save shows one mode open and the other still
    // locked.
    s.SetString("LevelStar", R"({"1":[1,1,1,1,1,1,1,1,1,1],"2":[1,1,1,1,1,1,1,1,1,1],"3":[1]})");
}

TEST(MainMenu, ModeButtonsShowTheirUnlockLevelWhileLocked) {
    struct Case {
        const char* name;
        MenuRun::Setup setup;
        bool hard;
    };
    // Both cases lie below 28 passed levels, so the Boss expectations in the loop are constants
    // and just the Hard ones follow `c.hard`.
    for (const Case& c : {Case{"fresh", nullptr, false}, Case{"21 passed", TwentyOnePassed, true}}) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        ASSERT_TRUE(run.Open(c.setup));
        MainMenu& menu = run.menu();
        EXPECT_EQ(menu.hardLvl, c.hard);
        EXPECT_FALSE(menu.bossLvl);
        EXPECT_EQ(menu.hardLevelReq->activeSelf(), !c.hard);
        // The text is compared in both cases, so the number must be filled in even when 21 passed
        // levels have opened Hard.
        EXPECT_EQ(run.Get<Label>(std::string(kHome) + "/Hard/Lock Tag/Text")->text, "Lv.20");
        EXPECT_TRUE(menu.bossLevelReq->activeSelf());
        EXPECT_EQ(run.Get<Label>(std::string(kHome) + "/Modes/Boss/Lock Tag/Text")->text, "Lv.28");
        Color hard = menu.buttonHard->color;
        // Locked is shown by halving the colour channels. Alpha has to stay at 1, so that a locked
        // button looks dark and not see-through.
        EXPECT_FLOAT_EQ(hard.r, c.hard ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(menu.buttonBoss->color.g, 0.5f);
        EXPECT_FLOAT_EQ(menu.buttonBoss->color.a, 1.0f);
        // The lock changes how the button looks and where a tap leads, but never hides it.
        EXPECT_TRUE(menu.hardmodeBtn->activeSelf());
        EXPECT_EQ(run.Get<Label>(std::string(kHome) + "/Top/Gold/Text")->text, "x0");
        EXPECT_FALSE(run.pref().loadingPop->activeSelf());
    }
}

// Calls CheckNewMode by hand after flipping BossAvailable on an open menu. Going from one card to
// two in the same run shows that the second call replaces the places and angles set by the first.
TEST(MainMenu, ModeCardsArePlacedForOneAndTwoVisibleCards) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    MainMenu& menu = run.menu();
    auto card = [&](int i) { return menu.modesPlay[static_cast<size_t>(i)].Get(); };
    auto expectPlace = [&](int i, Vec2 pos, float angle, Vec2 ribbon) {
        SCOPED_TRACE(i);
        EXPECT_EQ(card(i)->GetComponent<RectTransform>()->anchoredPosition(), pos);
        // The ribbon is reached as the card's first child, so reordering the card's children would
        // break this check. The tilt belongs to the ribbon, while the position above belongs to
        // the card itself.
        Transform& r = card(i)->children().front()->transform();
        EXPECT_FLOAT_EQ(r.localRotation(), angle);
        EXPECT_FLOAT_EQ(r.localPosition().x, ribbon.x);
        EXPECT_FLOAT_EQ(r.localPosition().y, ribbon.y);
    };
    // The shipped remote settings offer the Boss mode: withdraw the offer to see the single card.
    run.pref().BossAvailable = false;
    menu.CheckNewMode();
    EXPECT_FALSE(card(1)->activeSelf());
    EXPECT_FALSE(card(2)->activeSelf());
    expectPlace(0, {0, -65}, 0, {0, -151});

    run.pref().BossAvailable = true;
    menu.CheckNewMode();
    EXPECT_TRUE(card(1)->activeSelf());
    EXPECT_FALSE(card(2)->activeSelf());
    // With two cards the first moves left from x 0 to -200 and up from y -65 to -50, and its
    // ribbon tilts by -10 where it was straight before.
    expectPlace(0, {-200, -50}, -10, {-30, -156});
    expectPlace(1, {200, -50}, 15, {35, -130});
    run.Step();  // the layout pass keeps what the cards were given
    expectPlace(1, {200, -50}, 15, {35, -130});
}

TEST(MainMenu, TheShippedRemoteSettingsOfferBossModeAndTwentyEightPassedLevelsOpenIt) {
    struct Case {
        const char* name;
        MenuRun::Setup setup;
        bool open;
    } cases[] = {
        {"21 passed", TwentyOnePassed, false},
        {"28 passed",
         [](Store& s) {
             // 10 + 10 + 8 = 28 levels with a star. The closing 0 is a level without one and must
             // not be counted, so this save sits exactly on the threshold.
             s.SetString("LevelStar",
                         R"({"1":[1,1,1,1,1,1,1,1,1,1],"2":[1,1,1,1,1,1,1,1,1,1],"3":[1,1,1,1,1,1,1,1,0]})");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        ASSERT_TRUE(run.Open(c.setup));
        MainMenu& menu = run.menu();
        EXPECT_TRUE(run.pref().BossAvailable);
        EXPECT_TRUE(menu.modesPlay[1]->activeSelf());  // the Boss card
        // The offer and the unlock are separate: the card shows and NewMode is saved as ON with 21
        // passed levels too, while bossLvl waits for 28.
        EXPECT_EQ(run.world->GetModule<StoreModule>()->store().GetString("NewMode", ""), "ON");
        EXPECT_EQ(menu.bossLvl, c.open);
        EXPECT_EQ(run.pref().BossMapStars.size(), c.open ? 5u : 0u);
        // The same tap has two outcomes: the boss map when the mode is open, the lock popup when
        // it is not. Checking both objects makes sure exactly one of them appears.
        ASSERT_TRUE(run.Tap(std::string(kHome) + "/Modes/Boss"));
        EXPECT_EQ(menu.UIBossMap->activeSelf(), c.open);
        EXPECT_EQ(menu.popHardLock->activeSelf(), !c.open);
        if (!c.open) continue;
        // The first boss level plays, with its special bee.
        auto* grid = run.Get<UISelectBossLevel>("Canvas/Safe/Boss Grid");
        ASSERT_FALSE(grid->levels.empty());
        ASSERT_TRUE(run.Tap(grid->levels[0]->btnSelectLevel->gameObject()));
        // The scene name alone is not enough to wait for, because the controller pointer is read
        // next. The assert below stops the test if the wait ran out with it still null.
        run.StepUntil([&] { return run.world->sceneName() == "GamePlay" && GameController::gcon; }, 5);
        run.Step(2);
        ASSERT_NE(GameController::gcon, nullptr);
        EXPECT_EQ(run.pref().CurrentMode, ModePlay::Boss);
        EXPECT_TRUE(GameController::gcon->SpecialEnemies);
    }
}

// The popup's text has two sources: the number follows the mode being opened, while the word stays
// as the last tap on Hard left it. Hence 关卡 28, then स्तर 20, then स्तर 28.
TEST(MainMenu, LockPopupUsesTheLevelWordOfTheLastHardButtonTap) {
    MenuRun run;
    ASSERT_TRUE(run.Open([](Store& s) { s.SetInt("Language", 3); }));
    MainMenu& menu = run.menu();
    // OpenBossMap leads to the popup just while Boss is locked, so the rest of the test depends on
    // this.
    ASSERT_FALSE(menu.bossLvl);
    menu.OpenBossMap();
    EXPECT_TRUE(menu.popHardLock->activeSelf());
    EXPECT_EQ(menu.levelReqUnlock->text, "关卡 28");
    for (auto& image : menu.TitlePanelMode) {
        EXPECT_EQ(image->sprite.name(), "ui/mode_boss");
        // Changing the title picture must also resize its rectangle to the sprite's own width and
        // height, or the new picture would be stretched to the old shape.
        EXPECT_EQ(image->GetComponent<RectTransform>()->size(),
                  Vec2(static_cast<float>(image->sprite->width), static_cast<float>(image->sprite->height)));
    }
    // Closed again so that the popup is not still up when Hard is tapped.
    menu.popHardLock->SetActive(false);
    ASSERT_TRUE(run.Tap(std::string(kHome) + "/Hard"));
    EXPECT_EQ(menu.levelReqUnlock->text, "स्तर 20");
    EXPECT_EQ(menu.TitlePanelMode[0]->sprite.name(), "hives/hive_hard");
    menu.OpenBossMap();
    EXPECT_EQ(menu.levelReqUnlock->text, "स्तर 28");
}

TEST(MainMenu, EveryFourthTapOnTheMascotCopiesTheInstallationToken) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    std::vector<int> copies;
    for (int tap = 1; tap <= 8; ++tap) {
        ASSERT_TRUE(run.Tap(std::string(kHome) + "/Mascot"));
        run.Step(3);
        copies.push_back(run.Count("clipboard"));
    }
    // The counts are running totals: they rise at taps 4 and 8 and hold in between, so the tap
    // counter starts over after a copy.
    EXPECT_EQ(copies, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
    std::string token = run.world->GetModule<StoreModule>()->store().GetString("installation_token");
    // Checked before the comparison, since an empty token would also match events that carry no
    // text.
    EXPECT_FALSE(token.empty());
    int matching = 0;
    for (auto& e : run.world->events().recorded())
        if (e.value("kind", "") == "clipboard" && e.value("text", "") == token) ++matching;
    EXPECT_EQ(matching, 2);
}

TEST(MainMenu, TheHideUiToggleShowsOnlyWithTheDeveloperSwitch) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    const std::string toggle = "Canvas/Safe/Settings/Panel/Hide UI";
    Object* button = run.At(toggle);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    run.pref().hackFullMap = true;
    // The menu is already in this scene, so its name cannot tell when the reload has happened; a
    // rise in the number of loads can.
    int loads = run.Count("scene_loaded");
    run.world->LoadScene("LoadingScene");
    run.StepUntil([&] { return run.Count("scene_loaded") > loads; }, 2);
    run.Step(2);
    // Looked up again because the earlier pointer belongs to the scene that was just replaced.
    button = run.At(toggle);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeSelf());
}

// An option's position is its language number, which is why the order matters: SetValue(7) on this
// dropdown makes language 7 current.
TEST(MainMenu, TheDropdownListsTheLanguagesInTheirOwnNames) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    auto& options = run.menu().langchoice->options;
    ASSERT_EQ(options.size(), static_cast<size_t>(kLanguageCount));
    for (int i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(options[static_cast<size_t>(i)], LanguageDisplayName(i));
}

TEST(MainMenu, ALanguageChosenInTheMenuSwitchesAtOnceAndSurvivesARestart) {
    MenuRun run("lang");
    ASSERT_TRUE(run.Open());
    const std::string settingLabel = "Canvas/Safe/Settings/Panel/Header/Text";
    const std::string playLabel = std::string(kHome) + "/Play/Text";
    EXPECT_EQ(run.Get<Label>(settingLabel)->text, "Setting");
    // Taken as a baseline, so that the check after the choice counts one new click whatever was
    // played before.
    int clicks = run.Count("sound", "Button_Click_Kimu");
    run.menu().langchoice->SetValue(7);  // what choosing the option does
    EXPECT_EQ(run.Count("sound", "Button_Click_Kimu"), clicks + 1);
    EXPECT_EQ(run.pref().CurrentLanguage(), 7);
    // No frame is stepped between the choice and these checks, so the labels must be rewritten
    // inside SetValue's own call.
    EXPECT_EQ(run.Get<Label>(settingLabel)->text, "Pengaturan");
    EXPECT_EQ(run.Get<Label>(playLabel)->text, "MAINKAN MODE NORMAL");

    ASSERT_TRUE(run.Open());  // the app again, on the same save folder
    // The dropdown is checked along with the labels: after a restart both must be restored from
    // the saved language.
    EXPECT_EQ(run.menu().langchoice->value(), 7);
    EXPECT_EQ(run.Get<Label>(settingLabel)->text, "Pengaturan");
    EXPECT_EQ(run.Get<Label>(playLabel)->text, "MAINKAN MODE NORMAL");
}

TEST(MainMenu, PlayStartsTheSelectedNormalLevel) {
    MenuRun run;
    ASSERT_TRUE(run.Open([](Store& s) { s.SetInt("SelectedLevel", 3); }));
    ASSERT_TRUE(run.Tap(std::string(kHome) + "/Play"));
    // Read straight after the tap, before the scene changes, so the mode has to be set by the
    // button and not by the level scene.
    EXPECT_EQ(run.pref().CurrentMode, ModePlay::Normal);
    run.StepUntil([&] { return run.world->sceneName() == "GamePlay"; }, 3);
    // The wait may also end by running out of time, so the scene is checked again before the level
    // number is trusted.
    EXPECT_EQ(run.world->sceneName(), "GamePlay");
    EXPECT_EQ(run.pref().CurrentLevel(), 3);
}

}  // namespace
}  // namespace pv::test
