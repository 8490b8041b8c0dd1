// Polygon collider: one closed point path, kept as given, built from its convex decomposition.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider2d.h"

namespace pv {

// Data fields: those of Collider2D and "points" ([[x, y], ...], in the object's coordinates). Any path is
// accepted; what has no area yields no fixtures.
//
// A new path is applied in place: fixtures whose convex piece comes out of the new decomposition unchanged
// (same vertices, bit for bit) stay, with their contacts; only the others are destroyed and made anew. A
// line growing at its end therefore changes only its last few fixtures per point.
class PolygonCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

    // Fixtures made and destroyed by the last SetPoints that was applied in place (for tests and
    // benchmarks; both stay 0 when it went through a full rebuild).
    int lastCreated() const { return lastCreated_; }
    int lastDestroyed() const { return lastDestroyed_; }

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    void Decompose(const Affine2& toBody);
    bool UpdateInPlace();

    std::vector<Vec2> points_;
    std::vector<Vec2> scratch_;
    std::vector<ConvexPiece> pieces_;
    // The piece of each fixture made here, parallel to fixtures() while builtFixtures_ equals it (anything
    // else that removed or replaced fixtures breaks the equality, and the next path is built afresh).
    std::vector<ConvexPiece> builtPieces_;
    std::vector<b2Fixture*> builtFixtures_;
    // Scratch of the matching.
    std::vector<int> oldMatch_, newMatch_;
    std::vector<char> drop_;
    std::vector<std::pair<uint64_t, int>> oldByHash_;
    std::vector<ConvexPiece> keptPieces_;
    int lastCreated_ = 0;
    int lastDestroyed_ = 0;
};

}  // namespace pv
