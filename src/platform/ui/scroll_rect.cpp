// Scroll list dragging, inertia and clamping.
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/ui_module.h"

namespace pv {

// Scrolls a content rectangle inside a viewport by changing its anchored position, from the
// pointer during a drag and from a decaying velocity afterwards. Bounds brings both rectangles
// into the viewport's local units, and ClampContent turns a gap at an edge into a correction.
// OnBeginDrag records the start, OnDrag places the content relative to it and measures velocity,
// and OnEndDrag hands over to LateUpdate, which does nothing while dragging_ is set.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Vec2 ScrollRect::ToViewLocal(Vec2 ui) const {
    RectTransform* v = View();
    return v ? v->transform().InverseTransformPoint(ui) : ui;
}

bool ScrollRect::Bounds(RectF& view, RectF& box) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    view = v->rect();
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    // Two opposite corners are enough while the content is not rotated against the viewport; the
    // min and fabs below also cope with a mirrored axis.
    Vec2 a = v->transform().InverseTransformPoint(corners[0]);
    Vec2 b = v->transform().InverseTransformPoint(corners[2]);
    box = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    return true;
}

namespace {
// How far [lo, hi] must move to sit inside [vlo, vhi]; a shorter span aligns to `alignHigh` side.
float Correction(float lo, float hi, float vlo, float vhi, bool alignHigh) {
    // A span 0..50 in a view 0..100 moves by 50 with alignHigh and by 0 without, so short lists
    // rest at the top and short rows at the left.
    if (hi - lo <= vhi - vlo) return alignHigh ? vhi - hi : vlo - lo;
    // A longer span moves only when it leaves a gap: -150..80 in 0..100 moves by 20, 10..250 moves
    // by -10, and -50..150 stays.
    if (hi < vhi) return vhi - hi;
    if (lo > vlo) return vlo - lo;
    return 0;
}
}  // namespace

Vec2 ScrollRect::ClampContent() {
    RectF view, box;
    RectTransform* c = content.Get();
    if (!c || !Bounds(view, box)) return {};
    Vec2 fix{0, 0};
    if (horizontal) fix.x = Correction(box.x, box.x + box.w, view.x, view.x + view.w, false);
    if (vertical) fix.y = Correction(box.y, box.y + box.h, view.y, view.y + view.h, true);
    if (fix.x != 0 || fix.y != 0) c->SetAnchoredPosition(c->anchoredPosition() + fix);
    return fix;
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    velocity_ = {};
    startContent_ = c->anchoredPosition();
    // Measured from the press, not from where the drag was recognised, so the distance covered
    // before the threshold still counts.
    startPointer_ = ToViewLocal(e.pressPosition);
    lastPointer_ = ToViewLocal(e.position);
    lastTime_ = world().time().unscaledTime;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    Vec2 local = ToViewLocal(e.position);
    Vec2 delta = local - startPointer_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Placed from the start values instead of adding up steps, so clamping in one event does not
    // shift the content against the pointer in later ones.
    c->SetAnchoredPosition(startContent_ + delta);
    ClampContent();
    double now = world().time().unscaledTime;
    float dt = static_cast<float>(now - lastTime_);
    // Events less than 0.1 ms apart would divide by almost nothing, so they leave the velocity
    // alone. Otherwise half of the new speed is blended in: from rest, 10 units in 0.02 s is 500
    // per second and gives 250.
    if (dt > 1e-4f) {
        Vec2 step = local - lastPointer_;
        if (!horizontal) step.x = 0;
        if (!vertical) step.y = 0;
        velocity_ = Vec2::Lerp(velocity_, step / dt, 0.5f);
    }
    lastPointer_ = local;
    lastTime_ = now;
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnEnable() {
    stale_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (dragging_ || !c) return;
    // Clamping a content that was never laid out would move it by its unplaced size.
    if (stale_) {
        stale_ = false;
        if (auto* ui = world().GetModule<UiModule>()) ui->Layout();
    }
    float dt = world().time().unscaledDeltaTime;
    if (velocity_.SqrLength() < 1.0f || dt <= 0) {
        velocity_ = {};
        ClampContent();
        return;
    }
    // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000 is 135
    // after one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    c->SetAnchoredPosition(c->anchoredPosition() + velocity_ * dt);
    Vec2 fix = ClampContent();
    // A correction means the content ran into its bound, so that axis stops while the other keeps
    // moving.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
}

float ScrollRect::verticalNormalizedPosition() {
    RectF view, box;
    if (!Bounds(view, box) || box.h <= view.h) return 1;
    // With view.y = 0, view.h = 100 and box.h = 300, content aligned to the top has box.y = -200
    // and gives 200 / 200 = 1; box.y = 0 gives 0. The test above keeps the divisor positive.
    return Clamp01((view.y - box.y) / (box.h - view.h));
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectF view, box;
    RectTransform* c = content.Get();
    if (!c || !Bounds(view, box) || box.h <= view.h) return;
    // Solves the formula of verticalNormalizedPosition for box.y: in the same example v = 0.5 asks
    // for 0 - 0.5 * 200 = -100.
    float wantY = view.y - Clamp01(v) * (box.h - view.h);
    c->SetAnchoredPosition(c->anchoredPosition() + Vec2{0, wantY - box.y});
}

}  // namespace pv
