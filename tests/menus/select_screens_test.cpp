// The map list, the level list of one map and the hard grid, on profiles built for each case.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/ui_hard_level.h"
#include "screens/ui_level.h"
#include "screens/ui_map.h"
#include "screens/ui_select_hard_level.h"
#include "screens/ui_select_level.h"
#include "screens/ui_select_map.h"

namespace pv::test {
namespace {

// Reaches the map list, one map's level list and the hard grid by tapping from the home panel,
// then checks what they show. Each test opens its own MenuRun world. Progress goes in through the
// store before the first scene loads, or through PrefManager's fields once the menu is up. Level
// names must be in place before the tap that opens a list, because the expected tile counts follow
// from them. The checks read the screen components directly, along with the profile that the same
// taps may change.
constexpr const char* kMaps = "Canvas/Safe/Maps";

// Lands on the menu with `levels` normal level templates, then opens the map list from the home panel.
UISelectMap* OpenMapList(MenuRun& run, int levels) {
    // Replaced before the tap, so the list opens on these names: 30 of them give three maps of ten
    // levels.
    run.pref().Maps = LevelNames("normal/", levels);
    EXPECT_TRUE(run.Tap("Canvas/Safe/Home/Maps"));
    return run.Get<UISelectMap>(kMaps);
}

TEST(MapList, AFreshProfileOpensTheFirstMapAndLocksTheSecond) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    UISelectMap* list = OpenMapList(run, 30);
    ASSERT_EQ(list->listMap.size(), 3u);
    // Each level is worth three stars, so 30 levels total 90 and one map of ten totals 30.
    EXPECT_EQ(list->txtCurrentStar->text, "0/90");
    UIMap& first = *list->listMap[0];
    EXPECT_FALSE(first.Locking);
    EXPECT_EQ(first.txtMapTitle->text, "1 - 10");
    EXPECT_EQ(first.txtCurrentStar->text, "0/30");
    EXPECT_FALSE(first.goUnlock->activeSelf());
    EXPECT_TRUE(first.pnlStar->activeSelf());
    // By now the open first map has an entry in MapStars while the locked second has none, so a
    // key's presence goes with an open map.
    EXPECT_EQ(run.pref().MapStars.count(1), 1u);
    UIMap& second = *list->listMap[1];
    EXPECT_TRUE(second.Locking);
    EXPECT_EQ(second.txtMapTitle->text, "11 - 20");
    EXPECT_EQ(second.txtStarUnlock->text, "10");
    EXPECT_TRUE(second.goUnlock->activeSelf());
    EXPECT_FALSE(second.pnlStar->activeSelf());
    EXPECT_EQ(run.pref().MapStars.count(2), 0u);
    // The lock overlay takes the tap: the locked map's level list does not open.
    EXPECT_FALSE(run.Tap(second.btnMap->gameObject()));
    EXPECT_FALSE(run.At("Canvas/Safe/Levels")->activeSelf());
}

TEST(MapList, TheSecondMapNeedsTenStarsAndTheTenthLevelOfTheFirst) {
    struct Case {
        const char* stored;
        bool open;
    };
    // The first two rows hold 27 stars, well over ten, so only the tenth level can keep map 2
    // shut. The third fails on both counts with 9 stars. The last is the least that opens it: ten
    // levels at one star each, exactly 10.
    for (const Case& c : {Case{R"({"1":[3,3,3,3,3,3,3,3,3]})", false},    // 27 stars, nine levels
                          Case{R"({"1":[3,3,3,3,3,3,3,3,3,0]})", false},  // tenth level not passed
                          Case{R"({"1":[1,1,1,1,1,1,1,1,1,0]})", false},  // 9 stars
                          Case{R"({"1":[1,1,1,1,1,1,1,1,1,1]})", true}}) {
        SCOPED_TRACE(c.stored);
        MenuRun run;
        // The setup callback runs before the Start scene loads, so these stars are in the store
        // before the menu comes up.
        ASSERT_TRUE(run.Open([&](Store& s) { s.SetString("LevelStar", c.stored); }));
        UISelectMap* list = OpenMapList(run, 30);
        ASSERT_EQ(list->listMap.size(), 3u);
        EXPECT_EQ(list->listMap[1]->Locking, !c.open);
        EXPECT_EQ(run.pref().MapStars.count(2), c.open ? 1u : 0u);
    }
}

// Whole maps get a tile each, then the signpost to the maps to come.
TEST(MapList, OnlyWholeMapsGetATile) {
    // Only full tens count: 55 levels give five tiles and leave five levels over, 9 give none, and
    // 10 is the smallest count that gives one.
    for (auto [levels, tiles] : {std::pair{55, 5u}, std::pair{9, 0u}, std::pair{10, 1u}}) {
        SCOPED_TRACE(levels);
        MenuRun run;
        ASSERT_TRUE(run.Open());
        UISelectMap* list = OpenMapList(run, levels);
        EXPECT_EQ(list->listMap.size(), tiles);
        Object* content = run.At(std::string(kMaps) + "/Scroll/Content");
        ASSERT_EQ(content->children().size(), tiles + 1);
        // Searching with rfind at position 0 can match only at the start, so this is a prefix test
        // that allows the name a suffix.
        EXPECT_EQ(content->children().back()->name.rfind("Map End", 0), 0u) << content->children().back()->name;
    }
}

TEST(MapList, TheFirstLockedMapPointsAtTheLackOfStars) {
    MenuRun run;
    ASSERT_TRUE(run.Open([](Store& s) {
        // Maps 1 and 2 are complete with ten stars each, which opens map 3. Its single entry does
        // not open map 4, so index 3 is the first locked tile.
        s.SetString("LevelStar", R"({"1":[1,1,1,1,1,1,1,1,1,1],"2":[1,1,1,1,1,1,1,1,1,1],"3":[1]})");
    }));
    UISelectMap* list = OpenMapList(run, 50);
    ASSERT_EQ(list->listMap.size(), 5u);
    list->listMap[4]->animLackStar->Play("LackStar");  // a later map keeps whatever it plays
    // Two animators are involved, with different state names: the menu's own goes to LackOfStar
    // and the first locked tile's to LackStar.
    run.menu().ShowLackOfStar(true);
    EXPECT_EQ(run.menu().animlackStar->currentState(), "LackOfStar");
    std::vector<std::string> states;
    for (auto& m : list->listMap)
        states.push_back(m->animLackStar->currentState());
    EXPECT_EQ(states, (std::vector<std::string>{"Normal", "Normal", "Normal", "LackStar", "LackStar"}));
    EXPECT_TRUE(list->listMap[3]->Locking);
}

// Opens the level list of map 1 on the given stored stars. The constructor uses EXPECT because
// gtest's fatal assertions cannot be used in one, so a test should check the list before relying
// on it. The list pointer refers into the world that run owns.
struct LevelList {
    MenuRun run;
    UISelectLevel* list = nullptr;

    explicit LevelList(const char* stored) {
        EXPECT_TRUE(run.Open([&](Store& s) { s.SetString("LevelStar", stored); }));
        OpenMapList(run, 30);
        EXPECT_TRUE(run.Tap(std::string(kMaps) + "/Scroll/Content/Map Tile/Button"));
        list = run.Get<UISelectLevel>("Canvas/Safe/Levels");
    }
    // Counts a tile's filled stars by comparing each star's sprite with the tile's own open-star
    // sprite.
    int OpenStars(UILevel& tile) {
        int n = 0;
        for (auto& s : tile.stars)
            if (s->sprite == tile.icStarOpen) ++n;
        return n;
    }
};

TEST(LevelList, OpenedLevelsShowTheirStarsAndTheRestAreLocked) {
    LevelList l(R"({"1":[3,1,0]})");
    ASSERT_TRUE(l.list->gameObject()->activeSelf());
    EXPECT_FALSE(l.run.At(kMaps)->activeSelf());
    ASSERT_EQ(l.list->levels.size(), 10u);
    // An entry of 0 means open but not passed, so level 3 can be selected with no stars. Levels 4
    // to 10 have no entry and stay locked.
    const std::vector<int> stars{3, 1, 0};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        UILevel& tile = *l.list->levels[static_cast<size_t>(i)];
        bool open = i < 3;
        EXPECT_EQ(tile.levelthis, i + 1);
        EXPECT_EQ(tile.btnSelectLevel->interactable, open);
        EXPECT_EQ(tile.goUnlock->activeSelf(), !open);
        EXPECT_EQ(l.OpenStars(tile), open ? stars[static_cast<size_t>(i)] : 0);
        EXPECT_EQ(tile.txtLevel->text, "关卡 " + std::to_string(i + 1));
    }
    EXPECT_EQ(l.list->txtLevel->text, "关卡 1-10");
    // The sum is 3 + 1 + 0 = 4, out of 10 x 3 for this map and 30 x 3 for the whole list. The
    // three entries give 3/10.
    EXPECT_EQ(l.list->txtTotalStarInMap->text, "4/30");
    EXPECT_EQ(l.list->txtUnlock->text, "3/10");
    EXPECT_EQ(l.list->txtTotalStar->text, "4/90");
    EXPECT_LT(l.list->imgUnlockFill->fillAmount(), 0.3f);  // tweened, not set
    // Forty frames are two thirds of a second, enough for both fills to reach their end values.
    l.run.Step(40);
    EXPECT_NEAR(l.list->imgUnlockFill->fillAmount(), 0.3f, 1e-4);
    EXPECT_NEAR(l.list->imgStarFill->fillAmount(), 4.0f / 30, 1e-4);
    // An open level starts through the profile's loading sequence.
    ASSERT_TRUE(l.run.Tap(l.list->levels[1]->btnSelectLevel->gameObject()));
    EXPECT_EQ(l.run.pref().CurrentLevel(), 2);
    l.run.StepUntil([&] { return l.run.world->sceneName() == "GamePlay"; }, 3);
    EXPECT_EQ(l.run.world->sceneName(), "GamePlay");
}

TEST(LevelList, TilesFormAZigzagWithConnectorsTowardsTheNextLevel) {
    LevelList l(R"({"1":[3,1,0]})");
    // Rebuilt in the same frame: the old tiles still count among the children until the frame ends.
    l.list->Initializer({3, 1, 0}, 10, 3, 0);
    std::vector<int> order;
    std::vector<std::string> shown;
    for (auto& child : l.list->levelParent->children()) {
        auto* tile = child->GetComponent<UILevel>();
        // Leftover tiles are skipped by looking each child up in levels, which holds the ten
        // current ones.
        if (std::find(l.list->levels.begin(), l.list->levels.end(), Ref<UILevel>(tile)) ==
            l.list->levels.end())
            continue;
        order.push_back(tile->levelthis);
        // One digit per connector, line1 first, so "0100" means that only line2 is active.
        std::string lines;
        for (auto* line : {&tile->line1, &tile->line2, &tile->line3, &tile->line4})
            lines += (*line)->gameObject()->activeSelf() ? "1" : "0";
        shown.push_back(lines);
    }
    // Read in pairs, 1 2, 4 3, 5 6, 8 7, 9 10: every second pair is reversed, so the path turns
    // back on itself.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3, 5, 6, 8, 7, 9, 10}));
    // In child order: tile 1 line1, 2 line2, 4 line4, 3 line3, 5 line1, 6 line2, 8 line4, 7 line3, 9 line1.
    EXPECT_EQ(shown, (std::vector<std::string>{"1000", "0100", "0001", "0010", "1000", "0100", "0001", "0010",
                                               "1000", "0000"}));
    l.run.Step();
    EXPECT_EQ(l.list->levelParent->children().size(), 10u);
}

TEST(HardGrid, PassedOpenAndLockedTilesAndTheLockPopup) {
    MenuRun run;
    ASSERT_TRUE(run.Open());
    run.pref().HardMaps = LevelNames("hard/", 10);
    // One entry per opened hard level: 1 is passed, 0 is open but not passed, and the eight levels
    // without an entry are locked.
    run.pref().HardMapStars = {1, 0};
    run.menu().hardLvl = true;
    ASSERT_TRUE(run.Tap("Canvas/Safe/Home/Hard"));
    auto* grid = run.Get<UISelectHardLevel>("Canvas/Safe/Hard Grid");
    ASSERT_TRUE(grid->gameObject()->activeSelf());
    ASSERT_EQ(grid->levels.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ModeLevelTile& tile = *grid->levels[static_cast<size_t>(i)];
        // The status sprites are indexed 0 for locked, 1 for open and 2 for passed.
        size_t status = i == 0 ? 2 : i == 1 ? 1 : 0;
        EXPECT_EQ(tile.StatusLevel->sprite, tile.status[status]);
        EXPECT_EQ(tile.passTick->activeSelf(), i == 0);
        EXPECT_EQ(tile.unlocked, i < 2);
        EXPECT_EQ(tile.txtLevel->text, std::to_string(i + 1));
        EXPECT_FLOAT_EQ(tile.txtLevel->color.r, i < 2 ? 1.0f : 0.5f);
    }
    // Tile 5 is locked, yet its button accepts the tap, unlike a locked map's. The popup comes up
    // and the scene stays where it is.
    ASSERT_TRUE(run.Tap(grid->levels[4]->btnSelectLevel->gameObject()));
    EXPECT_TRUE(run.menu().popHardCheck->activeSelf());
    EXPECT_EQ(run.pref().CurrentMode, ModePlay::Hard);
    for (auto& image : run.menu().TitlePanelMode)
        EXPECT_EQ(image->sprite.name(), "hives/hive_hard");
    EXPECT_EQ(run.world->sceneName(), "LoadingScene");
}

}  // namespace
}  // namespace pv::test
