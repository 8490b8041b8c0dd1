// A sprite in the world: an SVG drawn at its world size, tinted, flipped, sorted and optionally masked.
#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace pv {

// The world bounds of a size × size rectangle around `pivot` (fractions) under a transform.
Bounds2D TransformedBounds(const Transform& t, Vec2 size, Vec2 pivot);

// Where a sprite of world `size` (before scale) with `pivot` lands on the painter's target: the upright
// rectangle, the pivot as a fraction of it from the top left, the flips (a negative scale mirrors) and
// the turn. False when it would cover less than a quarter pixel.
struct SpritePlacement {
    RectF dst;
    Vec2 pivotFrac;
    bool flipX = false, flipY = false;
    float rotation = 0;
};
bool PlaceSprite(const Transform& t, Vec2 size, Vec2 pivot, bool flipX, bool flipY, const View& view,
                 SpritePlacement& out);

class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // World size before the transform's scale; (0, 0) means the sprite's own size (art px / 100).
    Vec2 size{0, 0};
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Fields(FieldVisitor& f) override {
        Renderer::Fields(f);
        f("sprite", sprite);
        f("color", color);
        f("flipX", flipX);
        f("flipY", flipY);
        f("size", size);
        f("maskInteraction", maskInteraction);
    }

    // The size drawn before scale: `size` when set, else the sprite's own, else zero.
    Vec2 drawnSize() const;
    // World bounds including the transform's position, rotation and scale.
    Bounds2D bounds() const override;
    void Draw(Painter& painter) override;
};

}  // namespace pv
