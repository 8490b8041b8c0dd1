// Mask bounds: the sprite's (or the set size's) rectangle under the transform.
#include "platform/render/sprite_mask.h"

#include "platform/render/sprite_renderer.h"

namespace pv {

Bounds2D SpriteMask::bounds() const {
    Vec2 s = size;
    if ((s.x <= 0 || s.y <= 0) && sprite) s = sprite->worldSize();
    return TransformedBounds(transform(), s, sprite ? sprite->pivot : Vec2{0.5f, 0.5f});
}

}  // namespace pv
