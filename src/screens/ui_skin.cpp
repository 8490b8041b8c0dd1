// UISkin: a shop tile bound to one saved skin record.
#include "screens/ui_skin.h"

#include "platform/core/world.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "progress/pref_manager.h"
#include "screens/local_texts.h"
#include "screens/screen_util.h"
#include "screens/ui_customize.h"

namespace pv {

namespace {

// Draws one shop tile for a skin and handles buying and equipping it. Initializer binds the tile
// by storing the skin's id; after that skinData looks the record up in the profile whenever it is
// needed, and UpdateStatus picks buttons, frame and label from the record's status. Taps go
// through OnBuy or OnUse to UICustomize. Names and status words vary in length by language, so
// FitLabelWidth estimates their width from character classes and shrinks the font to fit. Awake
// has to run before Initializer, since it records the sizes the fitting starts from.
void Show(const Ref<Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

// Covers Hangul, CJK and full-width forms. The last range ends at 0xff60 because half-width
// katakana start right after it and take the narrower default.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7af) ||
           (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xff60);
}

// Combining marks take no room of their own (Devanagari and Khmer vowel signs, Vietnamese tones).
bool IsMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036f) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093a && c <= 0x094f) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || (c >= 0x17b4 && c <= 0x17d3);
}

// Typical advance in ems; Devanagari and Khmer letters run wider than Latin ones.
float Advance(char32_t c) {
    // The first match wins, so the order is from special to general. Combining marks never reach
    // this point, as FitLabelWidth skips them first.
    if (IsWide(c)) return 1.0f;
    if (c == ' ') return 0.3f;
    if ((c >= 0x0900 && c <= 0x097f) || (c >= 0x1780 && c <= 0x17ff)) return 0.85f;
    return 0.62f;
}

}  // namespace

// Sums the advances in ems and compares ems times designSize with the rectangle's width. Four
// Latin letters make 2.48 ems; at size 40 they need 99.2, so a width of 62 brings the font down to
// 62 / 2.48 = 25. A designSize of 0 or less leaves the label untouched.
void FitLabelWidth(Label& label, float designSize) {
    RectTransform* rt = label.rectTransform();
    if (!rt || designSize <= 0) return;
    float ems = 0;
    for (char32_t c : DecodeUtf8(label.text)) {
        if (IsMark(c)) continue;
        ems += Advance(c);
    }
    float width = rt->size().x;
    // Reset before the test, so a short text gets the full size back after a longer one had shrunk
    // the label.
    label.fontSize = designSize;
    // The floor of 1 keeps the size positive in a very narrow rectangle, even if the text then
    // overflows.
    if (ems > 0 && width > 0 && ems * designSize > width) label.fontSize = std::max(1.0f, width / ems);
}

void UISkin::Fields(FieldVisitor& f) {
    f("btnSkinStatus", btnSkinStatus);
    f("btnSkinPrice", btnSkinPrice);
    f("txtPrice", txtPrice);
    f("txtName", txtName);
    f("txtUseStatus", txtUseStatus);
    f("imgSkin", imgSkin);
    f("Frame", Frame);
    f("Use", Use);
    f("Used", Used);
    f("blueBtn", blueBtn);
    f("greenBtn", greenBtn);
    f("engFont", engFont);
    f("otherFont", otherFont);
    f("viFont", viFont);
}

void UISkin::Awake() {
    // The authored sizes are the largest the fitted labels may take.
    if (txtName) nameSize_ = txtName->fontSize;
    if (txtUseStatus) statusSize_ = txtUseStatus->fontSize;
}

// Searches by id on each call instead of keeping a pointer, so the tile does not depend on records
// staying at one address.
SkinData* UISkin::skinData() const {
    PrefManager* pref = PrefManager::pref;
    if (!pref || skinId_.empty()) return nullptr;
    for (auto& r : pref->skinData)
        if (r.id == skinId_) return &r;
    return nullptr;
}

void UISkin::Initializer(const SkinData& sd) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // The id is checked before anything on the tile changes, so an unknown skin leaves no
    // half-bound tile.
    bool found = false;
    for (auto& r : pref->skinData)
        found = found || r.id == sd.id;
    if (!found) return;
    skinId_ = sd.id;
    if (imgSkin && !sd.icon.empty()) imgSkin->SetSprite(sd.icon);
    if (txtName) {
        txtName->SetText(sd.name);
        FitLabelWidth(*txtName, nameSize_);
    }
    // Needs skinId_ set above, because the status is read through skinData.
    UpdateStatus(*this);
    if (btnSkinPrice) {
        btnSkinPrice->onClick.RemoveAllListeners();
        btnSkinPrice->onClick.AddListener([this] { OnBuy(); });
    }
    if (btnSkinStatus) {
        btnSkinStatus->onClick.RemoveAllListeners();
        btnSkinStatus->onClick.AddListener([this] { OnUse(); });
    }
}

void UISkin::OnBuy() {
    PlayScreenSound(world(), "Buy");
    PrefManager* pref = PrefManager::pref;
    SkinData* record = skinData();
    // The order matters: the record is tested before it is dereferenced, and a refused purchase
    // ends here with the tile unchanged.
    if (!pref || !record || !pref->BuySkin(*record)) return;
    if (UICustomize::Instance) UICustomize::Instance->UseSkin(*this);
    // Redraws the bought tile even when no UICustomize exists to equip the skin.
    UpdateStatus(*this);
}

void UISkin::OnUse() {
    PlayClickSound(world());
    if (UICustomize::Instance) UICustomize::Instance->UseSkin(*this);
}

// Works on the tile passed in, which may differ from this one; only the world, and through it the
// language, comes from this object.
void UISkin::UpdateStatus(UISkin& skin) {
    SkinStatusLabels labels = SkinStatusLabelsFor(CurrentLanguage(world()));
    const std::string& font = PickFont(labels.font, skin.engFont, skin.otherFont, skin.viFont);
    if (skin.txtUseStatus) skin.txtUseStatus->SetFont(font);
    SkinData* record = skin.skinData();
    if (!record) return;
    // The text is set before fitting because FitLabelWidth measures the label's current text.
    auto statusLabel = [&skin](const std::string& text) {
        if (!skin.txtUseStatus) return;
        skin.txtUseStatus->SetText(text);
        FitLabelWidth(*skin.txtUseStatus, skin.statusSize_);
    };
    switch (record->status) {
        case ESkinStatus::Used:
            Show(skin.btnSkinStatus, true);
            if (skin.btnSkinStatus)
                if (auto* img = skin.btnSkinStatus->gameObject()->GetComponent<Image>())
                    img->SetSprite(skin.blueBtn);
            Show(skin.btnSkinPrice, false);
            if (skin.Frame) skin.Frame->SetSprite(skin.Used);
            statusLabel(labels.inUse);
            break;
        case ESkinStatus::Unlock:
            Show(skin.btnSkinStatus, true);
            if (skin.btnSkinStatus)
                if (auto* img = skin.btnSkinStatus->gameObject()->GetComponent<Image>())
                    img->SetSprite(skin.greenBtn);
            Show(skin.btnSkinPrice, false);
            if (skin.Frame) skin.Frame->SetSprite(skin.Use);
            statusLabel(labels.unlocked);
            break;
        case ESkinStatus::Lock:
            // A locked skin swaps the status button for the price button, so the status text needs
            // no update here.
            Show(skin.btnSkinStatus, false);
            Show(skin.btnSkinPrice, true);
            if (skin.Frame) skin.Frame->SetSprite(skin.Use);
            if (skin.txtPrice) skin.txtPrice->SetText(std::to_string(record->price));
            break;
        case ESkinStatus::None:
            break;
    }
}

}  // namespace pv
