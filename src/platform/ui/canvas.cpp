// Canvas placement and scaling.
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace pv {

// Scales and centres canvases on the screen, and decides whether canvas groups let an object take
// input. CanvasScaleFor blends the width and height ratios as logarithms, so opposite ratios
// cancel: twice the reference width and half its height at match 0.5 give 1. ApplyScreen takes the
// scale from the scaler, or 1 without one, and fits the transform to it. Canvases join the UI
// module's list while enabled.
float CanvasScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    return std::exp2(LerpUnclamped(lw, lh, Clamp01(match)));
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return CanvasScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (auto* ui = world().GetModule<UiModule>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().GetModule<UiModule>()) ui->RemoveCanvas(this);
}

bool Canvas::isRootCanvas() const {
    for (Object* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ApplyScreen(Vec2 screen) {
    const CanvasScaler* scaler = scaler_.Get(*gameObject());
    scale_ = scaler ? scaler->ScaleFor(screen) : 1.0f;
    // Size in canvas units: 1920 pixels at scale 1.5 are 1280 units.
    size_ = {screen.x / scale_, screen.y / scale_};
    Transform& t = transform();
    Vec3 center{screen.x * 0.5f, screen.y * 0.5f, 0};
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
    // Divides out the parent's scale so the canvas ends up at scale_ in the world: under a parent
    // of 2, a scale of 1.5 needs a local 0.75. A zero axis is not divided by.
    Vec3 want{parentScale.x != 0 ? scale_ / parentScale.x : scale_,
              parentScale.y != 0 ? scale_ / parentScale.y : scale_, 1};
    // Written on a difference only, as are rotation and position below, so an unchanged screen
    // causes no needless transform writes.
    if (!(t.localScale() == want)) t.SetLocalScale(want);
    if (t.parent() && t.parent()->rotation() != 0) t.SetRotation(0);
    if (t.localRotation() != 0 && !t.parent()) t.SetLocalRotation(0);
    Vec3 p = t.position();
    if (p.x != center.x || p.y != center.y) t.SetPosition({center.x, center.y, p.z});
    if (RectTransform* rt = rect_.Get(*gameObject())) rt->pivot = {0.5f, 0.5f};
}

// Gives each step up the hierarchy its own lookup slot, slot 0 for the object itself, and adds
// slots when a walk goes deeper than before.
bool GroupsAllowInteractionCache::Allow(const Object& o) const {
    size_t level = 0;
    for (const Object* p = &o; p; p = p->parent(), ++level) {
        if (level == levels_.size()) levels_.emplace_back();
        if (const CanvasGroup* g = levels_[level].Get(*p); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

// One enabled group with interactable off blocks everything beneath it; a disabled group is passed
// over.
bool GroupsAllowInteraction(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (const CanvasGroup* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace pv
