// What a UI element draws (images, labels) and what receives the pointer (buttons, drop-downs, scrolls).
#pragma once

#include "platform/core/component.h"
#include "platform/render/painter.h"
#include "platform/ui/rect_transform.h"

namespace pv {

// Maps UI space onto the painter's target: the live UI screen is stretched over the target's frame, and
// a pressed control may scale its subtree about a point (the visual press state).
struct UiPaint {
    Painter& painter;
    RectF frame;        // target pixels the UI screen maps onto
    Vec2 uiScreen;      // UI screen size in pixels
    Vec2 offset{0, 0};  // visual transform: p' = offset + p * scale
    float scale = 1;
    float alpha = 1;

    Vec2 ToTarget(Vec2 ui) const {
        Vec2 p = offset + ui * scale;
        return {frame.x + p.x * frame.w / uiScreen.x, frame.y + (uiScreen.y - p.y) * frame.h / uiScreen.y};
    }
    // Target pixels per canvas unit of an element with this world scale (uniform part).
    float TargetPerUi() const { return scale * frame.h / uiScreen.y; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("raycastTarget", raycastTarget);
    }

    RectTransform* rectTransform() const { return rect_.Get(*gameObject()); }
    // Tint set by a control's visual state (pressed, disabled); multiplies `color` when drawn.
    Color stateTint = Color::White();

    virtual void DrawUi(const UiPaint& paint) = 0;

private:
    CachedComponent<RectTransform> rect_;

protected:
    Color DrawColor(const UiPaint& paint) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
                color.a * stateTint.a * paint.alpha};
    }
};

struct PointerEvent {
    Vec2 position;       // UI space
    Vec2 pressPosition;  // UI space
    Vec2 delta;          // since the last event
};

// Receives the pointer when it is pressed on (or dragged from) one of its graphics or their children.
class UiPointerTarget : public Component {
public:
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // Whether a press here may do anything now (interactable and not switched off by a CanvasGroup).
    virtual bool IsInteractable() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    // Also sent without a click when a drag takes the pointer away.
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // While pressed: whether the pointer is over the target (the visual press state follows it).
    virtual void OnPressHover(bool /*inside*/) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    // A visual scale of the subtree about the pivot while pressed (1 = none).
    virtual float VisualScale() const { return 1; }
};

}  // namespace pv
