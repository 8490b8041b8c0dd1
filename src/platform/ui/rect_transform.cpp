// RectTransform: the rectangle arithmetic of the UI.
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"

namespace pv {

// Turns anchors, pivot, size delta and anchored position into sizes, local positions and UI-space
// corners. Sizes are computed on demand by walking up the parent rectangles, while positions go
// through SyncTo, which first reads back a transform moved from outside and then writes the wanted
// position. written_ and hasWritten_ remember the last write, and a difference from it is what
// marks an outside move. Code that sets a new anchored position therefore has to sync once before
// the change and once after it.
void RectTransform::Fields(FieldVisitor& f) {
    // A copy (Instantiate) must see where the element really is, not where it was last laid out.
    if (HasWorld()) Sync();
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition_);
    f("sizeDelta", sizeDelta);
}

Canvas* RectTransform::OwnCanvas() const {
    return canvas_.Get(*gameObject());
}

RectTransform* RectTransform::parentRect() const {
    Object* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? parent_.Get(*p) : nullptr;
}

Vec2 RectTransform::size() const {
    if (RectTransform* parent = parentRect()) return SizeIn(parent->size());
    if (const Canvas* canvas = OwnCanvas()) return canvas->size();
    return sizeDelta;
}

void RectTransform::SetSize(Vec2 s) {
    Vec2 ps = parentRect() ? parentRect()->size() : Vec2{};
    // The inverse of SizeIn: with a parent 400 wide, anchors 0 to 1 and s.x = 300, sizeDelta.x
    // becomes 300 - 400 = -100. Without a parent rectangle ps is zero and sizeDelta is simply s.
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

RectF RectTransform::rect() const {
    return RectOfSize(size());
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) return {0, 0};
    return AnchorIn(parent->rect());
}

Vec2 RectTransform::AnchorIn(const RectF& pr) const {
    // With anchors 0 to 1 and pivot 0.5, a.x is 0.5; in a parent rectangle with x = -200 and w =
    // 400 the reference is then -200 + 200 = 0.
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
           anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.w * a.x, pr.y + pr.h * a.y};
}

Vec2 RectTransform::LayoutLocalPosition() {
    return AnchorReference() + anchoredPosition();
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    if (OwnCanvas() && !parentRect()) return;  // the canvas places itself
    SyncTo(AnchorReference());
}

void RectTransform::SyncIn(const RectF& parentRect) {
    if (gameObject()) SyncTo(AnchorIn(parentRect));
}

void RectTransform::SyncTo(Vec2 ref) {
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    // Before the first write there is nothing to compare with, so the stored anchored position
    // wins. Later, if 50 was written, the transform now holds 70 and ref.x is 10, the anchored
    // position becomes 60 and want.x is 70 again, so the move survives.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) anchoredPosition_ = lp.xy() - ref;
    Vec2 want = ref + anchoredPosition_;
    if (lp.x != want.x || lp.y != want.y) t.SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    hasWritten_ = true;
}

Vec2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Settles any outside move first. Otherwise the transform would still differ from written_,
    // and the second Sync would read that move back over p.
    Sync();
    anchoredPosition_ = p;
    Sync();
}

void RectTransform::PlaceInParent(const RectF& cell) {
    Sync();
    anchorMin = anchorMax = {0, 1};
    sizeDelta = {cell.w, cell.h};
    Vec2 pivotLocal{cell.x + cell.w * pivot.x, cell.y + cell.h * pivot.y};
    // For a cell {-200, 100, 80, 40} and pivot 0.5, pivotLocal is (-160, 120). In a parent
    // rectangle {-200, -150, 400, 300} the top left reference is (-200, 150), which gives (40,
    // -30). The anchors must already be changed here, since AnchorReference reads them.
    anchoredPosition_ = pivotLocal - AnchorReference();
    Sync();
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    RectF r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y});
    out[1] = t.TransformPoint({r.x, r.y + r.h});
    out[2] = t.TransformPoint({r.x + r.w, r.y + r.h});
    out[3] = t.TransformPoint({r.x + r.w, r.y});
}

RectF RectTransform::WorldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WorldCenter() const {
    RectF r = rect();
    return transform().TransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

bool RectTransform::ContainsWorldPoint(Vec2 uiPoint) const {
    Vec3 s = transform().lossyScale();
    // A scale this close to zero has no usable inverse, so a collapsed element counts as not hit.
    if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;
    Vec2 local = transform().InverseTransformPoint(uiPoint);
    RectF r = rect();
    return local.x >= r.x && local.x <= r.x + r.w && local.y >= r.y && local.y <= r.y + r.h;
}

}  // namespace pv
