// A mask: sprites that ask for it are shown only inside (or only outside) its world bounds. The mask is
// its sprite's bounds rectangle (or `size` when set); it draws nothing itself.
#pragma once

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/render/view.h"

namespace pv {

class SpriteMask : public Component {
public:
    SpriteRef sprite;
    Vec2 size{0, 0};  // world size before scale; (0, 0) means the sprite's own

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("size", size);
    }

    Bounds2D bounds() const;
};

}  // namespace pv
