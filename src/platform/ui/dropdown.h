// Drop-down: a caption showing the selected option, and a list that opens over everything on a tap.
#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pv {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Label> captionText;
    UiEvent<int> onValueChanged;
    // The open list's look.
    float itemHeight = 90;
    SpriteRef listSprite;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.85f, 0.93f, 1, 1};
    Color itemTextColor{0.15f, 0.15f, 0.2f, 1};
    float itemFontSize = 44;
    std::string itemFont = "eng";

    void Fields(FieldVisitor& f) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when the index changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();

    void OnPointerClick(const PointerEvent& e) override;
    // Called by the list's items and its blocker.
    void OnItemChosen(int index);

private:
    int Clamp(int v) const;
    int value_ = 0;
    Ref<Object> list_;
    Ref<Object> blocker_;
};

// One row of an open drop-down list.
class DropdownItem : public UiPointerTarget {
public:
    Ref<Dropdown> owner;
    int index = 0;
    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
};

// The invisible screen-wide catcher behind an open list: a tap outside the list closes it.
class DropdownBlocker : public UiPointerTarget {
public:
    Ref<Dropdown> owner;
    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace pv
