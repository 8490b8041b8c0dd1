// CapsuleCollider2D: one convex fixture, a box between two octagon halves.
#include "platform/physics/capsule_collider2d.h"

#include <cmath>

namespace pv {

void CapsuleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size_);
    f("direction", direction_);
}

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size == size_) return;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine2& toBody) {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y)) return;
    bool vertical = direction_ != CapsuleDirection2D::Horizontal;
    float across = std::fabs(vertical ? size_.x : size_.y);
    float along = std::fabs(vertical ? size_.y : size_.x);
    float r = across * 0.5f;
    float half = along * 0.5f - r;  // half length of the straight part
    Vec2 o = offset();
    if (half <= 0.001f) {
        // Not longer than wide: a circle as wide as the longer side.
        Affine2 m = toBody;
        AddCircle(m.Apply(o), std::max(across, along) * 0.5f * m.MaxScale());
        return;
    }
    // Ends at 0, 60, 120, 180 degrees around each end's centre: eight vertices, Box2D's limit.
    Vec2 pts[8];
    int n = 0;
    for (int end = 0; end < 2; ++end) {
        float sign = end == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) {
            float ang = (k * 60.0f + end * 180.0f) * 3.14159265f / 180.0f;
            Vec2 local{r * std::cos(ang), sign * half + r * std::sin(ang)};
            if (!vertical) local = {local.y, -local.x};
            pts[n++] = toBody.Apply(o + local);
        }
    }
    ConvexPiece piece;
    if (MakeConvexPiece(pts, n, piece)) AddPolygon(piece);
}

}  // namespace pv
