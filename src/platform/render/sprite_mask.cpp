// Mask bounds and shape: the sprite's (or the set size's) rectangle under the transform, and its alpha.
#include "platform/render/sprite_mask.h"

#include "platform/render/painter.h"
#include "platform/render/sprite_renderer.h"

namespace pv {

Vec2 SpriteMask::drawnSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

Bounds2D SpriteMask::bounds() const {
    return TransformedBounds(transform(), drawnSize(), sprite ? sprite->pivot : Vec2{0.5f, 0.5f});
}

void SpriteMask::DrawCoverage(Painter& painter) const {
    if (!sprite) return;
    SpritePlacement at;
    if (!PlaceSprite(transform(), drawnSize(), sprite->pivot, false, false, painter.view(), at)) return;
    painter.AddMaskCoverage(*sprite.asset, at.dst, at.rotation, at.flipX, at.flipY, at.pivotFrac);
}

}  // namespace pv
