// Circle collider.
#pragma once

#include "platform/physics/collider2d.h"

namespace pv {

// Data fields: those of Collider2D and "radius" (0.5); the radius grows with the larger scale axis.
class CircleCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    float radius_ = 0.5f;
};

}  // namespace pv
