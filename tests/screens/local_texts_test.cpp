// The screen-local word tables, for the two languages the game's text fixes and for the fall-through rows.
#include <gtest/gtest.h>

#include "screens/local_texts.h"

namespace pv {
namespace {

// Pins the exact words and font choices that the local text functions return for a language
// number. They are called directly, with no world or set-up, so a test can run alone and in any
// order. Words are checked in full for three languages and fonts for each number below
// kLanguageCount. Numbers outside that range go through the same functions to show which answer is
// the default.
TEST(LocalTexts, LanguagesZeroSevenAndEnglish) {
    struct Case {
        int language;
        std::string lockPopup, listHeader, tile;  // the tile keeps its word ("x") in language 0
        std::string hard, boss, normal, inUse, unlocked;
    };
    const Case cases[] = {
        {0, "关卡 ", "关卡 ", "x", "困难模式 ", "Boss Level ", "关卡 ", "正在使用", "Unlocked"},
        {7, "关卡 ", "Tingkat ", "Tingkat ", "Level Keras ", "Level Bos ", "关卡 ", "Digunakan", "Terbuka"},
        {11, "Level ", "Level ", "Level ", "Hard Level ", "Boss Level ", "Level ", "In use", "Unlocked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The second argument comes back unchanged when the function has no word of its own for
        // the language. Language 0 replaces "x" in the lock popup but keeps it on the tile, while
        // 7 and 11 replace it in both.
        EXPECT_EQ(LockPopupLevelWord(c.language, "x"), c.lockPopup);
        EXPECT_EQ(LevelListWord(c.language), c.listHeader);
        EXPECT_EQ(LevelTileWord(c.language, "x"), c.tile);
        auto hud = HudLevelWordsFor(c.language);
        EXPECT_EQ(hud.hardLvl, c.hard);
        EXPECT_EQ(hud.bossLvl, c.boss);
        EXPECT_EQ(hud.lvl, c.normal);
        EXPECT_EQ(hud.font, FontChoice::Eng);
        auto skin = SkinStatusLabelsFor(c.language);
        EXPECT_EQ(skin.inUse, c.inUse);
        EXPECT_EQ(skin.unlocked, c.unlocked);
        EXPECT_EQ(skin.font, FontChoice::Eng);
    }
}

TEST(LocalTexts, UnlistedNumbersFallToTheLastRow) {
    // -1 lies below the range and 12 is the first number past it, so both edges are covered.
    for (int language : {-1, 12, 42}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(LockPopupLevelWord(language, "kept "), "kept ");
        EXPECT_EQ(LevelTileWord(language, "kept "), "kept ");
        EXPECT_EQ(LevelListWord(language), "关卡 ");
        EXPECT_EQ(HudLevelWordsFor(language).bossLvl, "Boss Level ");
        EXPECT_EQ(SkinStatusLabelsFor(language).unlocked, "Unlocked");
        EXPECT_EQ(LanguageManagerFont(language), FontChoice::Eng);
        // An empty name marks a number that is no language; the numbers in range must have one.
        EXPECT_TRUE(LanguageDisplayName(language).empty());
    }
    // 9 and 10 have rows only in the skin and HUD tables' catch-all.
    EXPECT_EQ(LockPopupLevelWord(9, "kept "), "kept ");
    EXPECT_EQ(LevelTileWord(10, "kept "), "kept ");
    // Language 8 is in range and has a display name, yet its list header still takes the default
    // word.
    EXPECT_EQ(LevelListWord(8), "关卡 ");
}

TEST(LocalTexts, SkinTilesOfLanguageNine) {
    auto skin = SkinStatusLabelsFor(9);
    EXPECT_EQ(skin.inUse, "正在使用");
    EXPECT_EQ(skin.unlocked, "Unlocked");
    EXPECT_EQ(skin.font, FontChoice::Eng);
}

TEST(LocalTexts, FontsByComponent) {
    using F = FontChoice;
    const F E = F::Eng, O = F::Other, V = F::Vi;
    // Columns: languages 0 to 11.
    const F manager[kLanguageCount] = {E, V, E, E, E, O, E, E, E, O, O, E};
    // The tables differ on purpose of the check: language 3 is Other here but Eng in the manager,
    // and 9 is Other in the manager alone. One component's table cannot stand in for another's.
    const F levelList[kLanguageCount] = {E, V, E, O, E, O, E, E, E, E, E, E};
    const F skinTile[kLanguageCount] = {E, V, O, O, O, O, E, E, E, E, E, E};
    const F hud[kLanguageCount] = {E, V, O, O, O, O, E, E, E, E, E, E};
    for (int l = 0; l < kLanguageCount; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(LanguageManagerFont(l), manager[l]);
        EXPECT_EQ(LevelListFont(l), levelList[l]);
        EXPECT_EQ(SkinTileFont(l), skinTile[l]);
        // The font bundled with the words must agree with the separate font function.
        EXPECT_EQ(SkinStatusLabelsFor(l).font, skinTile[l]);
        EXPECT_EQ(HudFont(l), hud[l]);
        EXPECT_EQ(HudLevelWordsFor(l).font, hud[l]);
        EXPECT_FALSE(LanguageDisplayName(l).empty());
    }
    std::string eng = "eng", other = "other", vi = "vi";
    // Comparing addresses shows that PickFont hands back one of its arguments, not a copy.
    EXPECT_EQ(&PickFont(F::Other, eng, other, vi), &other);
    EXPECT_EQ(&PickFont(F::Vi, eng, other, vi), &vi);
    EXPECT_EQ(&PickFont(F::Eng, eng, other, vi), &eng);
}

}  // namespace
}  // namespace pv
