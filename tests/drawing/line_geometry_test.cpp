// The plane geometry of the drawn line: angles, outline, thinning, mass weights, tutorial circle.
#include "drawing/line_geometry.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// Order counts, so the same outline begun at another point fails. A size mismatch returns from
// this helper before the indexing can overrun, but the calling test runs on.
void ExpectPath(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, float eps = 1e-5f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i], eps);
    }
}

// The angle is measured at p1, between the arms to p2 and p3: in the 40 degree case they point at
// 180 and 40 degrees, which leaves 140. An arm of zero length gives 0, the same answer as a full
// reversal.
TEST(AngleOf3Points, Cases) {
    struct Case {
        const char* what;
        Vec2 p1, p2, p3;
        float degrees;
    } cases[] = {
        {"straight continuation", {1, 0}, {0, 0}, {2, 0}, 180},
        {"full reversal", {1, 0}, {0, 0}, {-3, 0}, 0},
        {"right angle", {1, 0}, {0, 0}, {1, 5}, 90},
        {"40 degree turn", {0, 0}, {-1, 0}, {std::cos(40 * kDeg2Rad), std::sin(40 * kDeg2Rad)}, 140},
        {"zero-length first", {1, 1}, {1, 1}, {2, 3}, 0},
        {"zero-length second", {1, 1}, {4, 1}, {1, 1}, 0},
        {"tiny but real", {0, 0}, {1e-4f, 0}, {0, 1e-4f}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(AngleOf3Points(c.p1, c.p2, c.p3), c.degrees, 1e-3f);
    }
}

TEST(Outline, StraightStrokeAndItsThinnedRectangle) {
    // Centre points towards +x; the release point (3.05, 0) is not part of the outline.
    std::vector<Vec2> centres{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.05f, 0}};
    std::vector<Vec2> outline;
    float angle = 0;
    // Four of the five centres are used, and each gives one point per side: the +y side from the
    // last centre back to the first, then the -y side forward again.
    BuildOutline(centres, centres.size() - 1, 0.2f, 0.2f, outline, angle);
    ExpectPath(outline,
               {{3, 0.1f}, {2, 0.1f}, {1, 0.1f}, {0, 0.1f}, {0, -0.1f}, {1, -0.1f}, {2, -0.1f}, {3, -0.1f}});
    EXPECT_NEAR(angle, 270 * kDeg2Rad, 1e-5f);

    ExpectPath(OptimizeLine(outline, 2), {{3, 0.1f}, {0, 0.1f}, {0, -0.1f}, {3, -0.1f}});
}

TEST(Outline, IsCounterClockwiseWhicheverWayTheStrokeRuns) {
    for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0.6f, -0.8f}}) {
        std::vector<Vec2> centres{{0, 0}, dir, dir * 2};
        std::vector<Vec2> outline;
        float angle = 0;
        BuildOutline(centres, centres.size(), 0.2f, 0.2f, outline, angle);
        // The shoelace sum is twice the signed area, positive for counter-clockwise order. Each
        // direction has length 1, so the stroke is 2 long and 0.2 wide; a clockwise outline would
        // give -0.4 instead of 0.4.
        float area2 = 0;
        for (size_t i = 0; i < outline.size(); ++i)
            area2 += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
        EXPECT_NEAR(area2 * 0.5f, 2 * 0.2f, 1e-4f) << dir.x << "," << dir.y;
    }
}

TEST(Outline, WidthRunsFromStartToEnd) {
    std::vector<Vec2> centres{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // Half of the width blended by i / 4: for i = 1 the width is 0.1 + 0.2 * 0.25 = 0.15, so
    // 0.075. The last argument below is the last index, not the number of centres.
    const float expected[] = {0.05f, 0.075f, 0.1f, 0.125f, 0.15f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(OutlineHalfWidth(0.1f, 0.3f, i, 4), expected[i], 1e-6f) << i;

    std::vector<Vec2> outline;
    float angle = 0;
    BuildOutline(centres, centres.size(), 0.1f, 0.3f, outline, angle);
    ASSERT_EQ(outline.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        // The front half runs backwards from the end: outline[4 - i] belongs to centre i.
        EXPECT_NEAR(outline[4 - i].y, expected[i], 1e-6f) << i;
        EXPECT_NEAR(outline[5 + i].y, -expected[i], 1e-6f) << i;
    }
}

TEST(Outline, DegenerateInputsGiveNoOutlineOrFiniteOnes) {
    // Seeded with a stray point and a non-zero angle, so the checks can show that a single centre
    // empties the list yet leaves the angle as it was.
    std::vector<Vec2> outline{{9, 9}};
    float angle = 1;
    BuildOutline({{1, 2}}, 1, 0.2f, 0.2f, outline, angle);
    EXPECT_TRUE(outline.empty());
    EXPECT_EQ(angle, 1);

    // Repeated points have no direction; they still give finite points, never NaN.
    BuildOutline({{1, 1}, {1, 1}, {1, 1}}, 3, 0.2f, 0.2f, outline, angle);
    ASSERT_EQ(outline.size(), 6u);
    for (Vec2 p : outline)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// Three points come back even when collinear; the same run with a fourth is thinned. In the spike
// case both arms at (3, 0) point towards -x, an angle of 0, so it goes. The bend at (1, 0) turns
// by about 5.7 degrees, over the limit of 2, and stays.
TEST(OptimizeLine, Cases) {
    struct Case {
        const char* what;
        std::vector<Vec2> in, out;
    } cases[] = {
        {"short lists unchanged", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"collinear run keeps its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"repeated point dropped", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"real corner kept", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"spike doubling back dropped",
         {{5, 5}, {0, 0}, {3, 0}, {-1, 0}, {-1, 1}},
         {{5, 5}, {0, 0}, {-1, 0}, {-1, 1}}},
        {"bend over two degrees kept",
         {{0, 0}, {1, 0}, {2, 0.1f}, {2, 1}},
         {{0, 0}, {1, 0}, {2, 0.1f}, {2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPath(OptimizeLine(c.in, 2), c.out);
    }
}

// Rounding down matters for a negative precision: 0.25 * -1 floors to -1 and gives 0, where
// cutting towards zero would give 1.
TEST(MassWeight, Cases) {
    EXPECT_EQ(MassWeight(0.25f, 10), 3);  // 1 + floor(2.5)
    EXPECT_EQ(MassWeight(0, 10), 1);
    EXPECT_EQ(MassWeight(0.25f, 0), 1);
    EXPECT_EQ(MassWeight(0.25f, -1), 0);  // negative precision: nothing weighed
}

TEST(MassWeight, WeighSegmentsIsALengthWeightedMeanOfMidpoints) {
    // Segments 0.25 (weight 3) and 1.0 (weight 11); the last segment is left out by the count.
    std::vector<Vec2> c{{0, 0}, {0.25f, 0}, {1.25f, 0}, {9, 9}};
    // The count is the total weight, 3 + 11, not the number of segments, and the sum is not yet
    // divided by it: the mean here is 8.625 / 14, about 0.616.
    MassSample s = WeighSegments(c, 2, 10);
    EXPECT_EQ(s.count, 14);
    ExpectNear(s.sum, Vec2{3 * 0.125f + 11 * 0.75f, 0});
    EXPECT_EQ(WeighSegments(c, 99, 10).count, 14 + MassWeight(Vec2::Distance(c[2], c[3]), 10));
    EXPECT_EQ(WeighSegments({{1, 1}}, 0, 10).count, 0);
}

TEST(TutorialCircle, FirstPointAndStartPoint) {
    std::vector<Vec3> p = CirclePoints({2, 1, 7}, 35, 1.5f);
    ASSERT_EQ(p.size(), 35u);
    EXPECT_NEAR(p[0].x, 3.5f, 1e-5f);
    EXPECT_NEAR(p[0].y, 1.0f, 1e-5f);
    EXPECT_EQ(p[0].z, 0);
    // The last point stops one step of 360 / 35, about 10.29 degrees, short of the full turn, so
    // the first point is not repeated to close the ring.
    EXPECT_NEAR(p[34].x, 3.476f, 1e-3f);
    EXPECT_NEAR(p[34].y, 0.732f, 1e-3f);
}

// The points are 5 apart, so a step of 1 covers a fifth of the way, and a step equal to the
// distance must land exactly on the target.
TEST(MoveTowardsPoint, StepsAndArrives) {
    Vec3 a{0, 0, 0}, b{3, 4, 0};
    Vec3 m = MoveTowards(a, b, 1);
    EXPECT_NEAR(m.x, 0.6f, 1e-6f);
    EXPECT_NEAR(m.y, 0.8f, 1e-6f);
    EXPECT_EQ(MoveTowards(a, b, 5), b);
    EXPECT_EQ(MoveTowards(a, b, 0), a);
    EXPECT_TRUE(ApproximatelyEqual(b, Vec3{3, 4.000001f, 0}));
    EXPECT_FALSE(ApproximatelyEqual(b, Vec3{3, 4.001f, 0}));
}

}  // namespace
}  // namespace pv
