// The per-scene text switcher: the scene's translatable labels in three records, three fonts, and
// ChangeLanguage, which gives one record the texts and font of the current language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace pv {

class Label;
class RectTransform;

// The keys of the fixed texts, in the records' declaration order (`_levelHardTxt` has no text).
enum class TextKey {
    settingTxt,
    musicTxt,
    soundTxt,
    languageTxt,
    hardCheckUnlockTxt,
    playnorTxt,
    normModeTxt,
    hardUnlockTxt1,
    hardUnlockTxt2,
    completeTxt,
    doubleColTxt,
    col3StarTxt,
    rateUsTxt,
    rateTxt,
    confirmTxt,
    previewTxt,
    preTxt,
    tryTxt,
    fiveLvlTxt,
    collectTxt,
    skipTxt,
    retryTxt,
    noTxt,
    customTxt,
    confTxt,
    noInternetTxt,
    tryAgainTxt,
};
constexpr int kTextKeyCount = 27;

// The text of `key` in `language` (UTF-8, "\n" breaks the line); empty outside 0 to 11.
std::string_view LanguageText(TextKey key, int language);
// The record field the key fills, e.g. "_settingTxt".
std::string_view TextKeyName(TextKey key);

// Width and height-position of the level scene's two underline bars (each 5 high, at x 0).
struct UnderlineBars {
    float noWidth = 0;
    float noY = 0;
    float tryWidth = 0;
    float tryY = 0;
};
constexpr float kUnderlineHeight = 5;
// Empty outside 0 to 11: the bars keep their authored size.
std::optional<UnderlineBars> UnderlineBarsFor(int language);

// Scene 1: the menu.
struct mainScene {
    Ref<Label> _settingTxt;
    Ref<Label> _musicTxt;
    Ref<Label> _soundTxt;
    Ref<Label> _languageTxt;
    Ref<Label> _hardCheckUnlockTxt;
    Ref<Label> _playnorTxt;
    Ref<Label> _normModeTxt;
    Ref<Label> _hardUnlockTxt1;
    Ref<Label> _hardUnlockTxt2;
    Ref<Label> _levelHardTxt;  // gets the font, never a text

    template <class Self, class F>
    static void Each(Self& s, F&& f) {
        f("_settingTxt", s._settingTxt);
        f("_musicTxt", s._musicTxt);
        f("_soundTxt", s._soundTxt);
        f("_languageTxt", s._languageTxt);
        f("_hardCheckUnlockTxt", s._hardCheckUnlockTxt);
        f("_playnorTxt", s._playnorTxt);
        f("_normModeTxt", s._normModeTxt);
        f("_hardUnlockTxt1", s._hardUnlockTxt1);
        f("_hardUnlockTxt2", s._hardUnlockTxt2);
        f("_levelHardTxt", s._levelHardTxt);
    }
};

// Scene 2: the level scene.
struct gameplayScene {
    Ref<Label> _completeTxt;
    Ref<Label> _doubleColTxt;
    Ref<Label> _col3StarTxt;
    Ref<Label> _rateUsTxt;
    Ref<Label> _rateTxt;
    Ref<Label> _confirmTxt;
    Ref<Label> _previewTxt;
    Ref<Label> _preTxt;
    Ref<Label> _tryTxt;
    Ref<Label> _5lvlTxt;
    std::vector<Ref<Label>> _collectTxt;
    std::vector<Ref<Label>> _skipTxt;
    Ref<Label> _retryTxt;
    Ref<Label> _noTxt;
    Ref<RectTransform> underTry;
    Ref<RectTransform> underNo;

    template <class Self, class F>
    static void Each(Self& s, F&& f) {
        f("_completeTxt", s._completeTxt);
        f("_doubleColTxt", s._doubleColTxt);
        f("_col3StarTxt", s._col3StarTxt);
        f("_rateUsTxt", s._rateUsTxt);
        f("_rateTxt", s._rateTxt);
        f("_confirmTxt", s._confirmTxt);
        f("_previewTxt", s._previewTxt);
        f("_preTxt", s._preTxt);
        f("_tryTxt", s._tryTxt);
        f("_5lvlTxt", s._5lvlTxt);
        f("_collectTxt", s._collectTxt);
        f("_skipTxt", s._skipTxt);
        f("_retryTxt", s._retryTxt);
        f("_noTxt", s._noTxt);
        f("underTry", s.underTry);
        f("underNo", s.underNo);
    }
};

// Scene 0: the persistent popups.
struct prefScene {
    Ref<Label> _customTxt;
    Ref<Label> _confTxt;
    Ref<Label> _noInternetTxt;
    Ref<Label> _tryAgainTxt;

    template <class Self, class F>
    static void Each(Self& s, F&& f) {
        f("_customTxt", s._customTxt);
        f("_confTxt", s._confTxt);
        f("_noInternetTxt", s._noInternetTxt);
        f("_tryAgainTxt", s._tryAgainTxt);
    }
};

// A record is one JSON object of its field names; names it does not have are load errors.
template <class R>
struct RecordFieldTraits {
    static void ToJson(nlohmann::json& j, const R& r) {
        j = nlohmann::json::object();
        R::Each(r, [&](const char* name, const auto& v) {
            FieldTraits<std::decay_t<decltype(v)>>::ToJson(j[name], v);
        });
    }
    static bool FromJson(R& r, const nlohmann::json& j, RefResolver& resolver, std::string& error) {
        if (!j.is_object()) {
            error = "expected an object of labels";
            return false;
        }
        bool ok = true;
        R::Each(r, [&](const char* name, auto& v) {
            auto it = j.find(name);
            if (!ok || it == j.end()) return;
            if (!FieldTraits<std::decay_t<decltype(v)>>::FromJson(v, *it, resolver, error)) {
                error = std::string(name) + ": " + error;
                ok = false;
            }
        });
        for (auto it = j.begin(); ok && it != j.end(); ++it) {
            bool known = false;
            R::Each(r, [&](const char* name, auto&) { known = known || it.key() == name; });
            if (!known) {
                error = "no label named '" + it.key() + "' in this record";
                ok = false;
            }
        }
        return ok;
    }
    static void Remap(R& r, const RemapTable& t) {
        R::Each(r, [&](const char*, auto& v) { FieldTraits<std::decay_t<decltype(v)>>::Remap(v, t); });
    }
};

template <>
struct FieldTraits<mainScene> : RecordFieldTraits<mainScene> {};
template <>
struct FieldTraits<gameplayScene> : RecordFieldTraits<gameplayScene> {};
template <>
struct FieldTraits<prefScene> : RecordFieldTraits<prefScene> {};

class LanguageManager : public Component {
public:
    mainScene mainScreen;
    gameplayScene playScreen;
    prefScene prefScreen;
    std::string engFont;
    std::string otherFont;
    std::string viFont;

    void Fields(FieldVisitor& f) override;

    // Scene 0 (persistent popups), 1 (menu) or 2 (level scene); any other number changes nothing.
    void ChangeLanguage(int scene);

private:
    void ApplyMain(const std::string& font, int language);
    void ApplyGameplay(const std::string& font, int language);
    void ApplyPref(const std::string& font, int language);
    void Apply(Ref<Label>& label, const char* name, const std::string& font, std::optional<TextKey> key,
               int language);
    void PlaceBar(Ref<RectTransform>& bar, const char* name, float width, float y);
};

}  // namespace pv
