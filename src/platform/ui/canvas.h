// Canvases: the root of a UI tree drawn over the world, its scaler, and group alpha and masking.
#pragma once

#include "platform/core/component.h"
#include "platform/render/view.h"
#include "platform/ui/ui_lookup.h"

namespace pv {

class RectTransform;
class UiModule;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Scale of a canvas that matches the reference by width (match 0), by height (match 1) or a blend of
// the two in log space: 2^lerp(log2(w / refW), log2(h / refH), match).
float CanvasScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

// Drives the scale of the canvas on the same object.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    float matchWidthOrHeight = 0;  // 0 = width, 1 = height
    float scaleFactor = 1;         // ConstantPixelSize only

    void Fields(FieldVisitor& f) override {
        f("uiScaleMode", uiScaleMode);
        f("referenceResolution", referenceResolution);
        f("matchWidthOrHeight", matchWidthOrHeight);
        f("scaleFactor", scaleFactor);
    }
    float ScaleFor(Vec2 screen) const;
};

// A root canvas covers the UI screen (the frame the renderer draws into) and scales its tree by its
// scaler; a canvas inside another canvas only matters with overrideSorting, which draws its subtree in
// its own order (drop-down lists, blockers, popups above everything).
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Fields(FieldVisitor& f) override {
        f("renderMode", renderMode);
        f("sortingOrder", sortingOrder);
        f("overrideSorting", overrideSorting);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    // UI-space pixels per canvas unit.
    float scaleFactor() const { return scale_; }
    // Size in canvas units (screen size / scale factor) of a root canvas.
    Vec2 size() const { return size_; }

    // Places a root canvas over a UI screen of this size (pixels): position, scale, size.
    void ApplyScreen(Vec2 screen);

private:
    float scale_ = 1;
    Vec2 size_{kReferenceWidth, kReferenceHeight};
    // Asked on every layout pass.
    CachedComponent<CanvasScaler> scaler_;
    CachedComponent<RectTransform> rect_;
};

// Multiplies the alpha of everything below it; can make its subtree ignore the pointer.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& f) override {
        f("alpha", alpha);
        f("interactable", interactable);
        f("blocksRaycasts", blocksRaycasts);
    }
};

// Clips the drawing and the pointer of its descendants to its own rectangle (scroll viewports).
class RectMask : public Component {};

// Whether every CanvasGroup above (and on) this object lets its controls be used.
bool GroupsAllowInteraction(const Object& o);

// The same question for one control asked every frame: the group lookup of each level of its parent chain
// is kept while that level's components stay the same.
class GroupsAllowInteractionCache {
public:
    bool Allow(const Object& o) const;

private:
    mutable std::vector<CachedComponent<CanvasGroup>> levels_;
};

}  // namespace pv
