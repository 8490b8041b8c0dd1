// Fits a box collider to a sprite's drawn size, a hair larger so nothing slips between art and collider.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class BoxCollider2D;
class SpriteRenderer;

class ColliderFixing : public Component {
public:
    static constexpr float kGrow = 1.01f;

    Ref<BoxCollider2D> box;
    Ref<SpriteRenderer> parent;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
};

}  // namespace pv
