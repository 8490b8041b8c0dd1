// Sprites: world bounds under the transform and drawing at the size they cover on the target.
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/painter.h"

namespace pv {

// Takes the extremes of the four transformed corners, so a turn can widen the box: a centred 2 × 1
// rectangle turned 90° gives one 1 wide and 2 high.
Bounds2D TransformedBounds(const Transform& t, Vec2 size, Vec2 pivot) {
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 hi = lo + size;
    // Starts inside out so that the first corner replaces both ends.
    Bounds2D b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        Vec2 w = t.TransformPoint(c);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

Vec2 SpriteRenderer::drawnSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

// Without a sprite this collapses to the position, even when `size` is set.
Bounds2D SpriteRenderer::bounds() const {
    Vec2 p = transform().position().xy();
    if (!sprite) return {p, p};
    return TransformedBounds(transform(), drawnSize(), sprite->pivot);
}

bool PlaceSprite(const Transform& t, Vec2 size, Vec2 pivot, bool flipX, bool flipY, const View& view,
                 SpritePlacement& out) {
    Vec3 scale = t.lossyScale();
    float ppu = view.pixelsPerUnit();
    float w = size.x * scale.x * ppu, h = size.y * scale.y * ppu;
    // Negated so that a NaN size fails too; `out` is still untouched here.
    if (!(std::fabs(w) >= 0.25f && std::fabs(h) >= 0.25f)) return false;
    // A negative scale mirrors, like a flip.
    out.flipX = flipX != (w < 0), out.flipY = flipY != (h < 0);
    // The signs must be read into the flips before they are dropped here.
    w = std::fabs(w), h = std::fabs(h);
    Vec2 pt = view.WorldToTarget(t.position().xy());
    // Target space is y down: the pivot's fraction from the top is 1 - pivot.y.
    out.pivotFrac = {out.flipX ? 1 - pivot.x : pivot.x, out.flipY ? pivot.y : 1 - pivot.y};
    // Puts the pivot on `pt`: with pivot.y 0.25 unflipped, h 100 and pt.y 200, the top is 200 -
    // 0.75 * 100 = 125.
    out.dst = {pt.x - out.pivotFrac.x * w, pt.y - out.pivotFrac.y * h, w, h};
    out.rotation = t.rotation();
    return true;
}

void SpriteRenderer::Draw(Painter& painter) {
    if (!sprite || color.a <= 0) return;
    SpritePlacement at;
    if (!PlaceSprite(transform(), drawnSize(), sprite->pivot, flipX, flipY, painter.view(), at)) return;
    // Taken from the world bounds because `at.dst` is upright and ignores the rotation.
    RectF box = painter.view().WorldToTarget(bounds());
    // The callback may run several times, once per clip rectangle, or not at all, so it must only
    // draw.
    DrawMasked(painter, maskInteraction, box, [&] {
        painter.DrawSprite(*sprite.asset, at.dst, at.rotation, color, at.flipX, at.flipY, nullptr,
                           at.pivotFrac);
    });
}

}  // namespace pv
