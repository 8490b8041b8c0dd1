// A mask: sprites and rigs that ask for it are shown only inside (or only outside) its sprite's shape
// (stretched to `size` when set), by the sprite's alpha. It draws nothing itself. Where the renderer
// cannot mask by alpha, the mask is its bounds rectangle.
#pragma once

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/render/view.h"

namespace pv {

class Painter;

class SpriteMask : public Component {
public:
    SpriteRef sprite;
    Vec2 size{0, 0};  // world size before scale; (0, 0) means the sprite's own

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("size", size);
    }

    Bounds2D bounds() const;
    Vec2 drawnSize() const;
    // Adds the mask's shape to the painter's current mask layer.
    void DrawCoverage(Painter& painter) const;
};

}  // namespace pv
