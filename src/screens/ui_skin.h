// One tile of the skin shop: the skin's portrait, name and either its price (a buy button) or its status
// (in use / unlocked; tapping it equips the skin).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace pv {

class Button;
class Image;
class Label;
struct SkinData;

class UISkin : public Component {
public:
    Ref<Button> btnSkinStatus;
    Ref<Button> btnSkinPrice;
    Ref<Label> txtPrice;
    Ref<Label> txtName;
    Ref<Label> txtUseStatus;
    Ref<Image> imgSkin;
    Ref<Image> Frame;
    SpriteRef Use;       // frame of a skin not in use
    SpriteRef Used;      // frame of the skin in use
    SpriteRef blueBtn;   // status button of the skin in use
    SpriteRef greenBtn;  // status button of an unlocked skin
    std::string engFont;
    std::string otherFont;
    std::string viFont;

    void Fields(FieldVisitor& f) override;
    void Awake() override;

    // The profile's saved record this tile shows (the record itself, so status changes land in the
    // profile); null before binding or when the profile has no record with this id.
    SkinData* skinData() const;
    const std::string& skinId() const { return skinId_; }

    // Binds the tile to the saved record with `sd`'s id; a template without one leaves the tile as made.
    void Initializer(const SkinData& sd);
    // Redraws `skin` for its record's status.
    void UpdateStatus(UISkin& skin);

private:
    void OnBuy();
    void OnUse();

    std::string skinId_;
    float nameSize_ = 0;
    float statusSize_ = 0;
};

// Shrinks a one-line label's font so that `text` fits its rectangle's width, never above `designSize`.
// An estimate from the characters' typical advance (wide for CJK, narrow for the rest): labels here are
// one short word or two.
void FitLabelWidth(Label& label, float designSize);

}  // namespace pv
