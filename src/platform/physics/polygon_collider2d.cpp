// PolygonCollider2D: the path as given, fixtures from its convex decomposition in body space.
#include "platform/physics/polygon_collider2d.h"

namespace pv {

void PolygonCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody) {
    scratch_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        scratch_[i] = toBody.Apply(points_[i] + offset());
    DecomposePolygon(scratch_, pieces_);
    for (const ConvexPiece& piece : pieces_)
        AddPolygon(piece);
}

}  // namespace pv
