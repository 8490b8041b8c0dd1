// A scroll list: dragging moves the content inside the viewport, with inertia, kept within bounds.
#pragma once

#include "platform/ui/graphic.h"

namespace pv {

class ScrollRect : public UiPointerTarget {
public:
    Ref<RectTransform> content;   // normally a child of the viewport
    Ref<RectTransform> viewport;  // the object's own rectangle when unset
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second

    void Fields(FieldVisitor& f) override {
        f("content", content);
        f("viewport", viewport);
        f("horizontal", horizontal);
        f("vertical", vertical);
        f("inertia", inertia);
        f("decelerationRate", decelerationRate);
    }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnEnable() override;
    void LateUpdate() override;

    Vec2 velocity() const { return velocity_; }
    // 1 = content top at the viewport top, 0 = content bottom at the viewport bottom.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);
    // Moves the content back inside the viewport; returns the correction applied.
    Vec2 ClampContent();

private:
    RectTransform* View() const;
    // Content and viewport rectangles in the viewport's local units.
    bool Bounds(RectF& view, RectF& contentBox) const;
    Vec2 ToViewLocal(Vec2 ui) const;
    bool dragging_ = false;
    // Shown since the last layout (a popup opened by a tap in this frame): its content is not placed yet.
    bool stale_ = true;
    Vec2 startContent_;
    Vec2 startPointer_;
    Vec2 lastPointer_;
    double lastTime_ = 0;
    Vec2 velocity_;
};

}  // namespace pv
