// The plane geometry of the drawn line: corner angles, the body outline, its thinning, the mass weights
// and the tutorial circle. Pure functions, so the drawing components stay thin and this stays testable.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace pv {

// The angle at p1 between the directions to p2 and to p3, in degrees 0..180: 180 for a straight
// continuation, 0 for a full reversal or when either direction has no length.
float AngleOf3Points(Vec2 p1, Vec2 p2, Vec2 p3);

// Half the body width at centre point i of m + 1 (width runs from widthStart at 0 to widthEnd at m).
float OutlineHalfWidth(float widthStart, float widthEnd, int i, int m);

// Builds the closed outline around centre points c0..cm into `outline` (cleared first): one side from the
// end back to the start, across the start, and forward along the other side, 2(m + 1) points, counter-
// clockwise for any stroke. Each centre point is pushed out along the normal of the segment that leaves
// it; the last one reuses the angle before it. `lastAngle` receives the last normal angle (radians).
// Fewer than two centre points give no outline (a single point has no direction to build a width on).
void BuildOutline(const std::vector<Vec2>& centres, size_t count, float widthStart, float widthEnd,
                  std::vector<Vec2>& outline, float& lastAngle);

// Thins an open point list: a kept point is dropped when the next point sees it and its predecessor
// within `errorAllow` degrees of each other (it lies on, or doubles back along, the straight path).
// Lists of fewer than four points come back unchanged; the first and last point are always kept.
std::vector<Vec2> OptimizeLine(const std::vector<Vec2>& listPoints, float errorAllow);

// The sampling weight of a segment of length `length` for the centre of mass: 1 + floor(length *
// precision), or 0 when the product is negative (the segment is not weighed).
int MassWeight(float length, int precision);

// Weighted sum of segment midpoints over segments (c[i], c[i+1]) for i = 0 .. segments-1.
struct MassSample {
    Vec2 sum;
    int count = 0;
};
MassSample WeighSegments(const std::vector<Vec2>& centres, int segments, int precision);

// The tutorial guide's circle: `steps` points at angle i / steps * 2 pi around `centre`.
std::vector<Vec3> CirclePoints(Vec3 centre, int steps, float radius);

// Moves `current` towards `target` by at most `maxDistance` (never overshoots).
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

// Approximate equality of points, as the platform compares positions (distance below 1e-5).
bool ApproximatelyEqual(Vec3 a, Vec3 b);

}  // namespace pv
