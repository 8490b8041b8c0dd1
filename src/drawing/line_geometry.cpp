// The plane geometry of the drawn line.
#include "drawing/line_geometry.h"

#include <cmath>

namespace pv {

namespace {
// Turns the centre points of a stroke into what its body needs: an outline, a thinner version of
// it, and a weighted centre. DrawingManager calls BuildOutline for polygon bodies as the stroke
// grows, then OptimizeLine and WeighSegments when it ends. No state is kept between calls; results
// come back by value or through the caller's outline and lastAngle.
constexpr float kRadToDegree = 57.29578f;
constexpr float kRightAngle = 1.5707964f;
}  // namespace

float AngleOf3Points(Vec2 p1, Vec2 p2, Vec2 p3) {
    Vec2 a = p2 - p1;
    Vec2 b = p3 - p1;
    // In double: the product of two squared lengths underflows float long before 1e-15 means anything.
    double den = std::sqrt(static_cast<double>(a.SqrLength()) * static_cast<double>(b.SqrLength()));
    if (den < 1e-15) return 0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    double c = std::clamp(static_cast<double>(Vec2::Dot(a, b)) / den, -1.0, 1.0);
    return static_cast<float>(std::acos(c)) * kRadToDegree;
}

float OutlineHalfWidth(float widthStart, float widthEnd, int i, int m) {
    // A single centre point (m = 0) takes the start width, avoiding 0 / 0. Widths 0.2 to 0.1 at i
    // = 1 of m = 2 give 0.075.
    float t = m > 0 ? static_cast<float>(i) / static_cast<float>(m) : 0.0f;
    return 0.5f * Lerp(widthStart, widthEnd, t);
}

void BuildOutline(const std::vector<Vec2>& centres, size_t count, float widthStart, float widthEnd,
                  std::vector<Vec2>& outline, float& lastAngle) {
    outline.clear();
    count = std::min(count, centres.size());
    if (count < 2) return;
    const int m = static_cast<int>(count) - 1;
    // Written in place rather than pushed to the front: the same layout, without the quadratic shuffle.
    outline.resize(2 * count);
    float theta = 0;
    for (int i = 0; i <= m; ++i) {
        if (i < m) {
            Vec2 back = centres[i] - centres[i + 1];
            // For a stroke going right, back points left (pi), so theta is 3 pi / 2 and o points
            // down.
            theta = std::atan2(back.y, back.x) + kRightAngle;
        }
        float h = OutlineHalfWidth(widthStart, widthEnd, i, m);
        Vec2 o{std::cos(theta) * h, std::sin(theta) * h};
        // With m = 2 this side fills slots 2, 1, 0 and the other 3, 4, 5.
        outline[m - i] = centres[i] - o;
        outline[m + 1 + i] = centres[i] + o;
    }
    lastAngle = theta;
}

std::vector<Vec2> OptimizeLine(const std::vector<Vec2>& listPoints, float errorAllow) {
    if (listPoints.size() < 4) return listPoints;
    // Kept points are written over a full-size copy: never more than the input, so no reallocation.
    std::vector<Vec2> kept(listPoints.size());
    kept[0] = listPoints[0];
    kept[1] = listPoints[1];
    size_t n = 2;
    for (size_t i = 2; i < listPoints.size(); ++i) {
        Vec2 p = listPoints[i];
        // After (0, 0) and (1, 0), the point (2, 0) sees both at angle 0, so it overwrites (1, 0).
        // At most one point goes per step, so kept[0] survives.
        if (AngleOf3Points(p, kept[n - 1], kept[n - 2]) < errorAllow) --n;
        kept[n++] = p;
    }
    kept.resize(n);
    return kept;
}

int MassWeight(float length, int precision) {
    float samples = length * static_cast<float>(precision);
    // Written as a negation so that NaN is rejected too.
    if (!(samples >= 0)) return 0;
    return 1 + static_cast<int>(std::floor(samples));
}

MassSample WeighSegments(const std::vector<Vec2>& centres, int segments, int precision) {
    MassSample s;
    int last = std::min(segments, static_cast<int>(centres.size()) - 1);
    for (int i = 0; i < last; ++i) {
        Vec2 a = centres[i], b = centres[i + 1];
        int k = MassWeight(Vec2::Distance(a, b), precision);
        // Midpoint times weight: (0, 0) to (2, 0) with k = 3 adds (3, 0). The caller divides by
        // count.
        s.sum += (a + b) * (0.5f * static_cast<float>(k));
        s.count += k;
    }
    return s;
}

std::vector<Vec3> CirclePoints(Vec3 centre, int steps, float radius) {
    std::vector<Vec3> points;
    if (steps <= 0) return points;
    points.reserve(steps);
    for (int i = 0; i < steps; ++i) {
        // The start is not repeated at the end: 4 steps give 0, 90, 180 and 270 degrees.
        float a = static_cast<float>(i) / static_cast<float>(steps) * 2.0f * 3.1415927f;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0});
    }
    return points;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float dist = d.Length();
    if (dist <= maxDistance || dist == 0) return target;
    return current + d * (maxDistance / dist);
}

bool ApproximatelyEqual(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b) < 1e-5f;
}

}  // namespace pv
