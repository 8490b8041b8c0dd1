// CircleCollider2D.
#include "platform/physics/circle_collider2d.h"

#include <cmath>

namespace pv {

// Turns a radius into one circle fixture in body space, rebuilt through ShapeChanged when the
// radius is set anew.
void CircleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius == radius_) return;
    // A negative radius becomes 0, for which AddCircle creates no fixture.
    radius_ = std::max(radius, 0.0f);
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody) {
    if (!std::isfinite(radius_)) return;
    AddCircle(toBody.Apply(offset()), radius_ * toBody.MaxScale());
}

}  // namespace pv
