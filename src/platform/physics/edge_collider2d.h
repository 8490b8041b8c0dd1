// Edge collider: an open polyline, optionally thickened by a radius.
#pragma once

#include <vector>

#include "platform/physics/collider2d.h"

namespace pv {

// Data fields: those of Collider2D, "points" ([[x, y], ...]) and "edgeRadius" (0). With a radius the line is
// solid all round (segments as boxes with round joints), so it also collides on a moving body; without
// one it is a chain of two-sided Box2D edges, which only meet circles and polygons.
class EdgeCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    std::vector<Vec2> points_;
    float edgeRadius_ = 0;
};

}  // namespace pv
