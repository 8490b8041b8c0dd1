// EdgeCollider2D: two-sided edges, or boxes with round joints when it has a radius.
#include "platform/physics/edge_collider2d.h"

#include <cmath>

namespace pv {

void EdgeCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
    f("edgeRadius", edgeRadius_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius)) return;
    // Negative radii become 0, which selects the plain edge chain in BuildShapes.
    edgeRadius_ = std::max(radius, 0.0f);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody) {
    std::vector<Vec2> pts;
    pts.reserve(points_.size());
    for (Vec2 p : points_) {
        Vec2 q = toBody.Apply(p + offset());
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        // Measured in body space against the last kept point, so a run of tiny steps collapses
        // until it has moved 0.005, and every segment below has a usable direction.
        if (!pts.empty() && (q - pts.back()).SqrLength() < 0.005f * 0.005f) continue;
        pts.push_back(q);
    }
    float radius = std::isfinite(edgeRadius_) ? edgeRadius_ * toBody.MaxScale() : 0.0f;
    // The scaled radius decides: 0.004 at scale 0.5 gives 0.002, so plain edges are made.
    if (radius < 0.0025f) {
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            AddEdge(pts[i], pts[i + 1]);
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 d = (pts[i + 1] - pts[i]).Normalized();
        Vec2 n{-d.y * radius, d.x * radius};
        // Counter-clockwise corners: (0,0) to (2,0) with radius 0.5 gives (0,-0.5), (2,-0.5),
        // (2,0.5), (0,0.5).
        Vec2 quad[4] = {pts[i] - n, pts[i + 1] - n, pts[i + 1] + n, pts[i] + n};
        ConvexPiece piece;
        if (MakeConvexPiece(quad, 4, piece)) AddPolygon(piece);
    }
    // Circles fill the wedges between boxes at bends and round both ends; a single remaining point
    // still yields one.
    for (Vec2 p : pts)
        AddCircle(p, radius);
}

}  // namespace pv
