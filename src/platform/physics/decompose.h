// Convex decomposition of one closed point path into pieces Box2D accepts as polygon fixtures.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace pv {

// Box2D's limit of polygon vertices.
constexpr int kMaxPieceVertices = 8;

// One convex piece: counter-clockwise, strictly convex, 3 to 8 vertices, no two closer than Box2D welds,
// area well above Box2D's epsilon. Every piece handed out satisfies all of it.
struct ConvexPiece {
    int count = 0;
    Vec2 points[kMaxPieceVertices];
};

// Builds the convex hull of `points` and checks it the way b2PolygonShape::Set and ComputeMass will;
// false when the hull is degenerate (too small, too thin, too few distinct points, more than 8 vertices).
bool MakeConvexPiece(const Vec2* points, int count, ConvexPiece& out);

// Decomposes a closed path (any shape: self-intersecting, collinear, repeated or tiny points) into valid
// convex pieces, or none when nothing of area remains.
//
// A thin outline around a centre line (two sides joined by an end cap on the closing edge and a start cap
// somewhere between them, as the drawn line builds it, also after thinning) is cut into pieces along its
// length; where it crosses itself the pieces overlap, so the body is the union of the stroke. Other simple
// polygons are triangulated and the triangles merged back into convex pieces. Both run in linear time on
// the paths the game makes; only paths that are neither strip-like nor simple fall back to slower clipping.
void DecomposePolygon(const std::vector<Vec2>& path, std::vector<ConvexPiece>& out);

// Area of a simple closed path (shoelace, positive when counter-clockwise).
double SignedArea(const std::vector<Vec2>& path);

}  // namespace pv
