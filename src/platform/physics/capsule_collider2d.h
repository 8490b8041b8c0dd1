// Capsule collider: a box with half-round ends.
#pragma once

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_types.h"

namespace pv {

// Data fields: those of Collider2D, "size" ([w, h], default [0.5, 1]) and "direction" ("Vertical" or
// "Horizontal": the long axis). A capsule no longer than it is wide is a circle. The round ends are
// octagon halves (one convex fixture), which keeps bees cheap to simulate.
class CapsuleCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace pv
