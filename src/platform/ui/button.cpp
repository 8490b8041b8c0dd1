// Button and the shared press-state feedback.
#include "platform/ui/button.h"

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace pv {

// Keeps the press state of a pointer target and shows it as a tint and a press scale, on which
// Button builds its events. Pointer calls, disabling and LateUpdate all end in ApplyState, which
// works the tint out afresh, so a change to the flag or to a parent group shows without a
// notification.
void Selectable::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("transition", transition);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.Reset(gameObject()->GetComponent<Graphic>());
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groups_.Allow(*gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    hover_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    hover_ = false;
    ApplyState();
}

// Leaves pressed_ alone, so dragging off the button drops the pressed look and dragging back
// restores it.
void Selectable::OnPressHover(bool inside) {
    hover_ = inside;
    ApplyState();
}

// Forgets the press, so the button does not come back looking pressed when enabled again.
void Selectable::OnDisable() {
    pressed_ = false;
    hover_ = false;
    ApplyState();
}

float Selectable::VisualScale() const {
    bool scales = transition == ButtonTransition::Scale || transition == ButtonTransition::ColorTintAndScale;
    return scales && pressed() ? pressedScale : 1.0f;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    bool tints =
        transition == ButtonTransition::ColorTint || transition == ButtonTransition::ColorTintAndScale;
    if (!tints) {
        // Written rather than skipped, so a tint left by an earlier transition setting is cleared.
        g->stateTint = Color::White();
    } else if (!IsInteractable()) {
        g->stateTint = disabledColor;
    } else {
        g->stateTint = pressed() ? pressedColor : normalColor;
    }
}

void Button::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("onClick", onClick.calls);
    f("onPressed", onPressed.calls);
    f("onReleased", onReleased.calls);
}

void Button::OnPointerDown(const PointerEvent& e) {
    bool live = IsInteractable();
    Selectable::OnPointerDown(e);
    if (live) onPressed.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
    // Read first because the base call clears it. A release without an accepted press raises no
    // event.
    bool wasPressed = pressed_;
    Selectable::OnPointerUp(e);
    if (wasPressed) onReleased.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    // Asked again here, since the button may have been switched off between press and click.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace pv
