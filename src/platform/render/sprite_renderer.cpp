// Sprites: world bounds under the transform and drawing at the size they cover on the target.
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/painter.h"

namespace pv {

Bounds2D TransformedBounds(const Transform& t, Vec2 size, Vec2 pivot) {
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 hi = lo + size;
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

Bounds2D SpriteRenderer::bounds() const {
    Vec2 p = transform().position().xy();
    if (!sprite) return {p, p};
    return TransformedBounds(transform(), drawnSize(), sprite->pivot);
}

void SpriteRenderer::Draw(Painter& painter) {
    if (!sprite || color.a <= 0) return;
    const Transform& t = transform();
    Vec2 s = drawnSize();
    Vec3 scale = t.lossyScale();
    float ppu = painter.view().pixelsPerUnit();
    float w = s.x * scale.x * ppu, h = s.y * scale.y * ppu;
    if (std::fabs(w) < 0.25f || std::fabs(h) < 0.25f) return;
    // A negative scale mirrors, like a flip.
    bool fx = flipX != (w < 0), fy = flipY != (h < 0);
    w = std::fabs(w), h = std::fabs(h);
    Vec2 pivotWorld = t.position().xy();
    Vec2 pt = painter.view().WorldToTarget(pivotWorld);
    Vec2 pivot = sprite->pivot;
    // Target space is y down: the pivot's fraction from the top is 1 - pivot.y.
    Vec2 pivotFrac{fx ? 1 - pivot.x : pivot.x, fy ? pivot.y : 1 - pivot.y};
    RectF dst{pt.x - pivotFrac.x * w, pt.y - pivotFrac.y * h, w, h};
    RectF box = painter.view().WorldToTarget(bounds());
    DrawMasked(painter, maskInteraction, box, [&] {
        painter.DrawSprite(*sprite.asset, dst, t.rotation(), color, fx, fy, nullptr, pivotFrac);
    });
}

}  // namespace pv
