// Buttons: click, press and release events, the interactable switch and a visual press state.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace pv {

enum class ButtonTransition { None = 0, ColorTint = 1, Scale = 2, ColorTintAndScale = 3 };

// Shared by buttons and drop-downs: the interactable flag and the tint / press-scale feedback on a
// target graphic (the Image on the same object unless set).
class Selectable : public UiPointerTarget {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTintAndScale;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void LateUpdate() override { ApplyState(); }

    bool HandlesClick() const override { return true; }
    bool IsInteractable() const override;
    void SetInteractable(bool v) {
        interactable = v;
        ApplyState();
    }
    bool pressed() const { return pressed_ && hover_; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPressHover(bool inside) override;
    void OnDisable() override;
    float VisualScale() const override;

protected:
    void ApplyState();
    bool pressed_ = false;
    bool hover_ = false;

private:
    GroupsAllowInteractionCache groups_;  // asked every frame by the press-state feedback
};

class Button : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<> onPressed;   // the pointer went down on an interactable button
    UiEvent<> onReleased;  // the pointer that pressed it went up (or was dragged away)

    void Fields(FieldVisitor& f) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace pv
