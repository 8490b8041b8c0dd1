// The screen-local word tables: each screen's own switch on the language number, kept in one place.
#include "screens/local_texts.h"

#include <array>

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"

namespace pv {

// Turns a language number into the words and fonts that single screens show. The number comes from
// the live profile, else from the store, else it is 0, and it is passed on without a range check.
// The tables below keep no state and each lists its own set of numbers, so a change to one
// language has to be checked in every table. An unlisted number falls to a default font, a default
// text or the word the caller passed in.
int CurrentLanguage(World& world) {
    if (PrefManager::pref) return PrefManager::pref->CurrentLanguage();
    auto* module = world.GetModule<StoreModule>();
    if (!module) return 0;
    return module->store().GetInt("Language", 0);
}

std::string_view LanguageDisplayName(int language) {
    // The position in the array is the language number, so the order is fixed by the stored
    // values: 0 is "简体中文" and 11 is "English". The views point at string literals and stay valid
    // for the whole run.
    static constexpr std::array<std::string_view, kLanguageCount> kNames = {
        "简体中文",   "Tiếng Việt",       "日本語",           "हिन्दी",
        "한국어",     "ភាសាខ្មែរ",         "Қазақ тілі",       "Bahasa Indonesia",
        "Українська", "繁體中文（台灣）", "繁體中文（香港）", "English",
    };
    // Tested before the cast, because -1 as a size_t would become a huge index; 12 is already one
    // past the end.
    if (language < 0 || language >= kLanguageCount) return {};
    return kNames[static_cast<size_t>(language)];
}

// 9 and 10 take Other here but Eng in the other font tables, while 2 to 4 take Eng here and Other
// on the skin tiles, so one table can't stand in for another.
FontChoice LanguageManagerFont(int language) {
    switch (language) {
        case 1:
            return FontChoice::Vi;
        case 5:
        case 9:
        case 10:
            return FontChoice::Other;
        default:
            return FontChoice::Eng;
    }
}

// 3 and 5 are the numbers that take Other here; 2 and 4 fall to Eng along with the rest.
FontChoice LevelListFont(int language) {
    switch (language) {
        case 1:
            return FontChoice::Vi;
        case 3:
        case 5:
            return FontChoice::Other;
        default:
            return FontChoice::Eng;
    }
}

FontChoice SkinTileFont(int language) {
    switch (language) {
        case 1:
            return FontChoice::Vi;
        case 2:
        case 3:
        case 4:
        case 5:
            return FontChoice::Other;
        default:
            return FontChoice::Eng;
    }
}

FontChoice HudFont(int language) {
    // The HUD and the skin tiles happen to agree; they are separate tables so either may change alone.
    switch (language) {
        case 1:
            return FontChoice::Vi;
        case 2:
        case 3:
        case 4:
        case 5:
            return FontChoice::Other;
        default:
            return FontChoice::Eng;
    }
}

// The words end in a space because the caller appends the number directly: for 11, "Level " and 20
// give "Level 20".
std::string LockPopupLevelWord(int language, const std::string& current) {
    switch (language) {
        case 0:
        case 7:
            return "关卡 ";
        case 1:
            return "MÀN ";
        case 2:
            return "レベル ";
        case 3:
            return "स्तर ";
        case 4:
            return "레벨 ";
        case 5:
            return "កម្រិត ";
        case 6:
            return "Деңгей ";
        case 8:
            return "Рівень ";
        case 11:
            return "Level ";
        // Reached by 9, 10 and numbers outside the table: the caller gets its own word back and
        // can store the result without a test.
        default:
            return current;
    }
}

// Takes no current word, so the result depends on the number alone; 0 has no case of its own and
// gets its word from the default.
std::string LevelListWord(int language) {
    switch (language) {
        case 1:
            return "Màn ";
        case 2:
            return "レベル ";
        case 3:
            return "स्तर ";
        case 4:
            return "레벨 ";
        case 5:
            return "កម្រិត ";
        case 6:
            return "Деңгей ";
        case 7:
            return "Tingkat ";
        case 11:
            return "Level ";
        default:
            return "关卡 ";
    }
}

// 0, 9 and 10 have no case here, so for them the tile shows whatever word the caller already
// holds.
std::string LevelTileWord(int language, const std::string& current) {
    switch (language) {
        case 1:
            return "Màn ";
        case 2:
            return "レベル ";
        case 3:
            return "स्तर ";
        case 4:
            return "레벨 ";
        case 5:
            return "កម្រិត ";
        case 6:
            return "Деңгей ";
        case 7:
            return "Tingkat ";
        case 8:
            return "关卡 ";
        case 11:
            return "Level ";
        default:
            return current;
    }
}

// The values fill the struct by position: hard, boss, normal, font. The three texts share a type,
// so swapping two of them still compiles. Each row's font equals what HudFont gives for the same
// number, so a font change belongs in both places.
HudLevelWords HudLevelWordsFor(int language) {
    switch (language) {
        case 1:
            return {"Màn khó ", "Màn Boss ", "Màn ", FontChoice::Vi};
        case 2:
            return {"ハードレベル ", "ボスレベル ", "レベル ", FontChoice::Other};
        case 3:
            return {"कठिन स्तर ", "बॉस स्तर ", "स्तर ", FontChoice::Other};
        case 4:
            return {"하드 레벨 ", "보스 레벨 ", "레벨 ", FontChoice::Other};
        case 5:
            return {"កម្រិតរឹង ", "កម្រិតមេ ", "កម្រិត ", FontChoice::Other};
        case 6:
            return {"Қатты деңгей ", "Босс деңгейі ", "Деңгей ", FontChoice::Eng};
        case 7:
            return {"Level Keras ", "Level Bos ", "关卡 ", FontChoice::Eng};
        case 8:
            return {"Важкий рівень ", "Рівень боса ", "Рівень ", FontChoice::Eng};
        case 11:
            return {"Hard Level ", "Boss Level ", "Level ", FontChoice::Eng};
        default:
            return {"困难模式 ", "Boss Level ", "关卡 ", FontChoice::Eng};
    }
}

// Filled by position too: the in-use text, the unlocked text, then the font. The fonts agree with
// SkinTileFont for each number, for example Other for 4 in both.
SkinStatusLabels SkinStatusLabelsFor(int language) {
    switch (language) {
        case 1:
            return {"Đang dùng", "Đã mở khoá", FontChoice::Vi};
        case 2:
            return {"使用", "ロック解除", FontChoice::Other};
        case 3:
            return {"उपयोग किया गया ", "अनलॉक किया", FontChoice::Other};
        case 4:
            return {"사용 중", "잠금 해제", FontChoice::Other};
        case 5:
            return {"ប្រើ", "ដោះសោ", FontChoice::Other};
        case 6:
            return {"Пайдаланылған", "Бұғатталған", FontChoice::Eng};
        case 7:
            return {"Digunakan", "Terbuka", FontChoice::Eng};
        case 8:
            return {"Використано", "Розблоковано", FontChoice::Eng};
        case 11:
            return {"In use", "Unlocked", FontChoice::Eng};
        default:
            return {"正在使用", "Unlocked", FontChoice::Eng};
    }
}

}  // namespace pv
