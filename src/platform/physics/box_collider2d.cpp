// BoxCollider2D: four corners mapped into body space (so rotation, scale and skew all carry over).
#include "platform/physics/box_collider2d.h"

#include <cmath>

namespace pv {

void BoxCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size_);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody) {
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    Vec2 o = offset();
    Vec2 corners[4] = {toBody.Apply(o + Vec2{-hx, -hy}), toBody.Apply(o + Vec2{hx, -hy}),
                       toBody.Apply(o + Vec2{hx, hy}), toBody.Apply(o + Vec2{-hx, hy})};
    ConvexPiece piece;
    if (MakeConvexPiece(corners, 4, piece)) AddPolygon(piece);
}

}  // namespace pv
