// Polygon collider: one closed point path, kept as given, built from its convex decomposition.
#pragma once

#include <vector>

#include "platform/physics/collider2d.h"

namespace pv {

// Data fields: those of Collider2D and "points" ([[x, y], ...], in the object's coordinates). Any path is
// accepted; what has no area yields no fixtures.
class PolygonCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    std::vector<Vec2> points_;
    std::vector<Vec2> scratch_;
    std::vector<ConvexPiece> pieces_;
};

}  // namespace pv
