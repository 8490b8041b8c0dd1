// Every text a table shows can be drawn by the font family the same table chooses for it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/render/font_settings.h"
#include "platform/render/text.h"
#include "screens/language_manager.h"
#include "screens/local_texts.h"

namespace pv {
namespace {

const char* FamilyOf(FontChoice c) {
    switch (c) {
        case FontChoice::Vi:
            return "vi";
        case FontChoice::Other:
            return "other";
        case FontChoice::Eng:
            break;
    }
    return "eng";
}

struct Shown {
    std::string where;
    std::string text;
    FontChoice font;
};

// Every text of every table, with the font its table picks.
std::vector<Shown> AllShownTexts() {
    std::vector<Shown> out;
    for (int l = 0; l < kLanguageCount; ++l) {
        std::string lang = " lang " + std::to_string(l);
        for (int k = 0; k < kTextKeyCount; ++k) {
            auto key = static_cast<TextKey>(k);
            out.push_back({std::string(TextKeyName(key)) + lang, std::string(LanguageText(key, l)),
                           LanguageManagerFont(l)});
        }
        out.push_back({"level list" + lang, LevelListWord(l) + "21-30", LevelListFont(l)});
        out.push_back({"level tile" + lang, LevelTileWord(l, "关卡 ") + "23", LevelListFont(l)});
        auto hud = HudLevelWordsFor(l);
        for (const auto& w : {hud.hardLvl, hud.bossLvl, hud.lvl})
            out.push_back({"hud" + lang, w + "17", hud.font});
        auto skin = SkinStatusLabelsFor(l);
        out.push_back({"skin in use" + lang, skin.inUse, skin.font});
        out.push_back({"skin unlocked" + lang, skin.unlocked, skin.font});
        // The lock popup has no font of its own: its label keeps the menu's authored font ("eng").
        out.push_back({"lock popup" + lang, LockPopupLevelWord(l, "关卡 ") + "20", FontChoice::Eng});
        // So is the language dropdown's.
        out.push_back({"dropdown" + lang, std::string(LanguageDisplayName(l)), FontChoice::Eng});
    }
    return out;
}

class FontCoverage : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// Every code point of every shown text that the family chosen for it cannot draw, with where it is shown.
std::set<std::string> MissingGlyphs(FontRegistry& fonts, size_t& checked) {
    std::set<std::string> missing;
    checked = 0;
    for (const auto& shown : AllShownTexts()) {
        const char* family = FamilyOf(shown.font);
        if (!fonts.HasFamily(family)) {
            missing.insert(std::string("no font family ") + family);
            continue;
        }
        for (char32_t c : DecodeUtf8(shown.text)) {
            if (c == U'\n' || c == U' ') continue;
            int face = fonts.FaceFor(family, c);
            const FontFaceSpec* spec = face >= 0 ? fonts.Face(family, face) : nullptr;
            TTF_Font* font = spec ? fonts.Open(*spec, 24, false) : nullptr;
            ++checked;
            if (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
                missing.insert(shown.where + " (" + family + "): " + buf + " in \"" + shown.text + "\"");
            }
        }
    }
    return missing;
}

TEST_F(FontCoverage, EveryCodePointHasAGlyphInTheChosenFamily) {
    FontRegistry fonts(FontSettings::Defaults(FindDataDir()));
    size_t checked = 0;
    std::set<std::string> missing = MissingGlyphs(fonts, checked);
    EXPECT_GT(checked, 1000u);
    // The probe does see a gap: the first face of "eng" (CJK) has no Kazakh schwa.
    TTF_Font* cjk = fonts.Open(*fonts.Face("eng", 0), 24, false);
    ASSERT_TRUE(cjk);
    EXPECT_FALSE(TTF_GlyphIsProvided32(cjk, 0x04D8));
    for (const auto& m : missing)
        ADD_FAILURE() << m;
}

// The web build packages the faces cut down to the characters of the game's texts (web/subset_fonts.py);
// with PV_SUBSET_FONTS_DIR naming their folder, every text is drawn from those faces alone.
TEST_F(FontCoverage, TheSubsetFacesCoverEveryText) {
    const char* dir = std::getenv("PV_SUBSET_FONTS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "PV_SUBSET_FONTS_DIR names no folder of subset fonts";
    FontSettings settings = FontSettings::Defaults(FindDataDir());
    settings.searchPath = {dir};
    FontRegistry fonts(settings);
    for (const char* family : {"eng", "other", "vi"})
        for (int i = 0; const FontFaceSpec* face = fonts.Face(family, i); ++i)
            EXPECT_TRUE(fonts.Loadable(*face)) << family << ": " << face->file << " is not in " << dir;
    size_t checked = 0;
    std::set<std::string> missing = MissingGlyphs(fonts, checked);
    EXPECT_GT(checked, 1000u);
    for (const auto& m : missing)
        ADD_FAILURE() << m;
}

}  // namespace
}  // namespace pv
