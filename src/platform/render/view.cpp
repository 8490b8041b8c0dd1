// The frame inside a render target and the conversions between world, screen, reference and target.
#include "platform/render/view.h"

namespace pv {

// Touching or disjoint inputs give a zero-sized rectangle, so Empty() is true. For {0, 0, 10, 10}
// and {10, 0, 5, 5}, x0 and x1 are both 10, and the result is {10, 0, 0, 0}.
RectF RectF::Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectF RectF::Union(const RectF& a, const RectF& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

View View::Make(float targetWidth, float targetHeight, Vec2 cameraPosition, float orthographicSize) {
    View v;
    // The lower bounds here and on the size below keep the aspect ratio and pixelsPerUnit() from
    // dividing by zero.
    v.targetWidth = std::max(1.0f, targetWidth);
    v.targetHeight = std::max(1.0f, targetHeight);
    v.cameraPosition = cameraPosition;
    float aspect = kReferenceWidth / kReferenceHeight;
    float targetAspect = v.targetWidth / v.targetHeight;
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // Taller than 9:16: keep the design width in view by showing more height.
    if (targetAspect < aspect) size *= aspect / targetAspect;
    // A 1080 x 2400 target has aspect 0.45 against 0.5625, so a size of 10 grows to 12.5. That
    // gives 96 pixels per unit and a visible width of 11.25, the same as 2 x 10 x 9/16.
    v.orthographicSize = size;
    v.frame = {0, 0, v.targetWidth, v.targetHeight};
    float w = v.targetWidth, h = v.targetHeight;
    if (targetAspect > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    v.design = {(v.targetWidth - w) * 0.5f, (v.targetHeight - h) * 0.5f, w, h};
    return v;
}

// The camera position lands on the frame's centre. The y term is subtracted because world y goes
// up and target y goes down.
Vec2 View::WorldToTarget(Vec2 w) const {
    float ppu = pixelsPerUnit();
    return {frame.x + frame.w * 0.5f + (w.x - cameraPosition.x) * ppu,
            frame.y + frame.h * 0.5f - (w.y - cameraPosition.y) * ppu};
}

// Undoes WorldToTarget step by step, so a change to one needs the matching change in the other.
Vec2 View::TargetToWorld(Vec2 t) const {
    float ppu = pixelsPerUnit();
    return {cameraPosition.x + (t.x - frame.x - frame.w * 0.5f) / ppu,
            cameraPosition.y - (t.y - frame.y - frame.h * 0.5f) / ppu};
}

// Height is measured from the bottom of the target, not of the design rectangle, so reference y =
// 0 stays on the target's edge on tall screens.
Vec2 View::ReferenceToTarget(Vec2 r) const {
    float s = referenceScale();
    return {design.x + r.x * s, targetHeight - r.y * s};
}

Vec2 View::TargetToReference(Vec2 t) const {
    float s = referenceScale();
    return {(t.x - design.x) / s, (targetHeight - t.y) / s};
}

RectF View::WorldToTarget(const Bounds2D& b) const {
    // The world's top left corner (min x, max y) becomes the target's top left, which keeps the
    // width and height positive after the y flip.
    Vec2 a = WorldToTarget(Vec2{b.min.x, b.max.y});
    Vec2 c = WorldToTarget(Vec2{b.max.x, b.min.y});
    return {a.x, a.y, c.x - a.x, c.y - a.y};
}

}  // namespace pv
