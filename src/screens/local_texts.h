// The words and fonts that screens building their own labels pick by language number.
#pragma once

#include <string>
#include <string_view>

namespace pv {

class World;

// Language numbers 0 to 11: the dropdown's index, the stored value and the key of every text table.
// 11 is English, added after the first ten: it comes last so every stored number keeps its language.
constexpr int kLanguageCount = 12;

// The profile's current language; before the profile exists, the stored "Language" (0 when absent).
int CurrentLanguage(World& world);

// The name of a language in itself, for the language dropdown; empty outside 0 to 11.
std::string_view LanguageDisplayName(int language);

// Each screen holds three font references; these say which of them a language uses.
enum class FontChoice { Eng, Other, Vi };

// The fonts of the labels the language manager switches.
FontChoice LanguageManagerFont(int language);
// The level list header and the level tiles.
FontChoice LevelListFont(int language);
// The status label of the skin tiles.
FontChoice SkinTileFont(int language);
// The level labels of the in-level HUD.
FontChoice HudFont(int language);

template <class F>
const F& PickFont(FontChoice choice, const F& engFont, const F& otherFont, const F& viFont) {
    switch (choice) {
        case FontChoice::Vi:
            return viFont;
        case FontChoice::Other:
            return otherFont;
        case FontChoice::Eng:
            break;
    }
    return engFont;
}

// The level word of the menu's lock popup; languages without an entry keep `current`.
std::string LockPopupLevelWord(int language, const std::string& current);

// The level word of the level list header ("关卡 " for 8 and every unlisted number).
std::string LevelListWord(int language);

// The level word of one level tile; unlisted numbers keep `current`.
std::string LevelTileWord(int language, const std::string& current);

// The HUD's label prefixes for hard, boss and normal levels, with their font.
struct HudLevelWords {
    std::string hardLvl;
    std::string bossLvl;
    std::string lvl;
    FontChoice font = FontChoice::Eng;
};
HudLevelWords HudLevelWordsFor(int language);

// The skin tiles' status labels.
struct SkinStatusLabels {
    std::string inUse;
    std::string unlocked;
    FontChoice font = FontChoice::Eng;
};
SkinStatusLabels SkinStatusLabelsFor(int language);

}  // namespace pv
