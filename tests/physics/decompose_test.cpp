// Convex decomposition: coverage of simple paths, strokes that fold or cross themselves, and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <box2d/box2d.h>

#include "platform/physics/decompose.h"

using namespace pv;

namespace {

// Even-odd test: a ray from p towards +x flips the result at each edge it crosses. In the 2 by 2
// square, (1, 1) crosses only the right side and is inside. An empty path skips the loop and gives
// false.
bool InsidePath(const std::vector<Vec2>& path, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        Vec2 a = path[i], b = path[j];
        // Comparing both ends with the same strict > makes horizontal edges drop out, so the
        // division never sees b.y == a.y, and a corner shared by two edges isn't counted twice
        // when the ray passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float DistanceToPath(const std::vector<Vec2>& path, Vec2 p) {
    float best = 1e30f;
    for (size_t i = 0; i < path.size(); ++i) {
        Vec2 a = path[i], b = path[(i + 1) % path.size()];
        Vec2 ab = b - a;
        // t is the nearest point's place along the edge, held to 0..1 so that it stays between the
        // ends. Repeated points make an edge of length zero, where t = 0 avoids dividing 0 by 0.
        float t = ab.SqrLength() > 0 ? std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vec2::Distance(p, a + ab * t));
    }
    return best;
}

// Inside means on the left of, or exactly on, each edge. This holds only for counter-clockwise
// pieces; a clockwise one would turn its own interior away.
bool InsidePiece(const ConvexPiece& c, Vec2 p) {
    for (int i = 0; i < c.count; ++i)
        if (Vec2::Cross(c.points[(i + 1) % c.count] - c.points[i], p - c.points[i]) < 0) return false;
    return true;
}

bool InsideAny(const std::vector<ConvexPiece>& pieces, Vec2 p) {
    for (auto& c : pieces)
        if (InsidePiece(c, p)) return true;
    return false;
}

// Every piece is handed to a real Box2D body: an invalid one aborts the test run.
void FeedToBox2D(const std::vector<ConvexPiece>& pieces) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef bd;
    // Dynamic, because Box2D then computes mass and inertia from each fixture with a density,
    // which also puts the piece's area to the test.
    bd.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&bd);
    for (auto& c : pieces) {
        // Both limits are checked before the fixed array of 8 is filled. A failed ASSERT leaves
        // this function only; the calling test carries on.
        ASSERT_GE(c.count, 3);
        ASSERT_LE(c.count, 8);
        b2Vec2 v[8];
        for (int i = 0; i < c.count; ++i)
            v[i].Set(c.points[i].x, c.points[i].y);
        b2PolygonShape shape;
        shape.Set(v, c.count);
        EXPECT_EQ(shape.m_count, c.count);  // Box2D kept every vertex: nothing welded, nothing dropped
        body->CreateFixture(&shape, 1.0f);
    }
    world.Step(0.02f, 8, 3);
}

// The outline a stroke builds: one side from the end to the start, across the start, back along the other.
std::vector<Vec2> StrokeOutline(const std::vector<Vec2>& centre, float w0, float w1) {
    std::vector<Vec2> out;
    // The centre line needs at least two points: m is the divisor of the width ramp below.
    size_t m = centre.size() - 1;
    float theta = 0;
    for (size_t i = 0; i <= m; ++i) {
        // The last point has no following segment and keeps the direction of the one before it.
        if (i < m)
            theta = std::atan2(centre[i].y - centre[i + 1].y, centre[i].x - centre[i + 1].x) + 1.5707964f;
        // Half the width, running evenly from w0 to w1: for 0.1 to 0.3 over five points, the
        // middle one gets 0.5 * (0.1 + 0.2 * 2 / 4) = 0.1.
        float h = 0.5f * (w0 + (w1 - w0) * static_cast<float>(i) / static_cast<float>(m));
        Vec2 o{std::cos(theta) * h, std::sin(theta) * h};
        out.push_back(centre[i] + o);
        // One side grows at the back and the other at the front, so three centre points give the
        // order -2, -1, -0, +0, +1, +2: a closed outline with no jump between the sides.
        out.insert(out.begin(), centre[i] - o);
    }
    return out;
}

// Drops points on a straight run (under 2 degrees), as the finished stroke is thinned.
std::vector<Vec2> Thin(const std::vector<Vec2>& pts) {
    // Needs at least two points. A drop is followed by a push, so k never holds fewer than two
    // when the loop looks at its last two entries.
    std::vector<Vec2> k{pts[0], pts[1]};
    for (size_t i = 2; i < pts.size(); ++i) {
        // The angle is measured at the new point, between the last two kept ones. For (0, 0), (1,
        // 0), (2, 0) it is 0, so (1, 0) goes and (2, 0) takes its place.
        Vec2 a = k[k.size() - 1] - pts[i], b = k[k.size() - 2] - pts[i];
        // The tiny term prevents a division by zero for repeated points, and the clamp keeps
        // rounding from pushing the value outside the range acos accepts.
        float ang = std::acos(std::clamp(Vec2::Dot(a, b) / std::sqrt(a.SqrLength() * b.SqrLength() + 1e-30f),
                                         -1.0f, 1.0f)) *
                    57.29578f;
        if (ang < 2.0f) k.pop_back();
        k.push_back(pts[i]);
    }
    return k;
}

// Both end angles are included, so n points span n - 1 intervals and n must be at least 2. A full
// turn repeats its first point at the end, which callers remove when they want a closed ring.
std::vector<Vec2> Arc(int n, float radius, float fromDeg, float toDeg) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * i / (n - 1)) * 3.14159265f / 180.0f;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

// The name becomes part of the test's name after other characters turn into underscores, so names
// must still differ from each other then.
struct SimpleCase {
    const char* name;
    std::vector<Vec2> path;
};

std::vector<Vec2> Reversed(std::vector<Vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

std::vector<SimpleCase> SimpleCases() {
    std::vector<SimpleCase> cases = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"triangle", {{0, 0}, {3, 0}, {1, 2}}},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"comb",
         {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"collinear runs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5f, 2}, {0, 2}, {0, 1}}},
        {"repeated points", {{0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 2}}},
        {"clockwise L", Reversed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})},
        {"straight stroke", StrokeOutline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.2f, 0.2f)},
        {"tapered stroke",
         StrokeOutline({{0, 0}, {0.5f, 0.1f}, {1, 0.3f}, {1.5f, 0.6f}, {2, 1}}, 0.1f, 0.3f)},
        {"arc stroke", StrokeOutline(Arc(60, 2, 0, 170), 0.2f, 0.2f)},
        {"thinned arc stroke", Thin(StrokeOutline(Arc(60, 2, 0, 170), 0.2f, 0.2f))},
        {"thinned straight stroke", Thin(StrokeOutline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.2f, 0.2f))},
        {"star (concave)", {}},
        {"circle of 64", Arc(65, 1, 0, 360)},
    };
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? 0.4f : 1.0f;
        float a = i * 36.0f * 3.14159265f / 180.0f;
        // Fills the star left empty in the list, alternating radius 1 and 0.4 every 36 degrees.
        // The indexes 13 and 14 are positions in that list: a case inserted before them shifts
        // both.
        cases[13].path.push_back({r * std::cos(a), r * std::sin(a)});
    }
    cases[14].path.pop_back();
    return cases;
}

class SimplePaths : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(SimplePaths, PiecesCoverThePathAndNothingElse) {
    const auto& path = GetParam().path;
    std::vector<ConvexPiece> pieces;
    DecomposePolygon(path, pieces);
    ASSERT_FALSE(pieces.empty());
    FeedToBox2D(pieces);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vec2 p : path) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    double area = 0;
    // Sums each piece as a fan of triangles from its first corner; a 2 by 2 square gives 2 + 2 =
    // 4. Overlapping pieces would push the total above the path's own area.
    for (auto& c : pieces)
        for (int i = 1; i + 1 < c.count; ++i)
            area += 0.5 * Vec2::Cross(c.points[i] - c.points[0], c.points[i + 1] - c.points[0]);
    EXPECT_NEAR(area, std::fabs(SignedArea(path)), 0.01 * std::fabs(SignedArea(path)));  // no overlaps
    int missed = 0, spilled = 0, inside = 0;
    const int steps = 120;
    // Samples within 1 percent of the larger side from the outline are skipped, 0.02 for the 2 by
    // 2 square, because rounding could decide them either way.
    float margin = 0.01f * std::max(maxX - minX, maxY - minY);
    for (int ix = 0; ix <= steps; ++ix)
        for (int iy = 0; iy <= steps; ++iy) {
            Vec2 p{minX + (maxX - minX) * ix / steps, minY + (maxY - minY) * iy / steps};
            if (DistanceToPath(path, p) < margin) continue;
            bool want = InsidePath(path, p);
            bool got = InsideAny(pieces, p);
            inside += want;
            missed += want && !got;
            spilled += !want && got;
        }
    // Without a single inside sample, the zero for missed points would mean nothing.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(spilled, 0);
}

INSTANTIATE_TEST_SUITE_P(Decompose, SimplePaths, ::testing::ValuesIn(SimpleCases()), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores here, so "L shape" becomes
    // "L_shape". The cast matters because isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(Decompose, StrokeThatCrossesItselfKeepsItsHoleAndCoversItsBand) {
    // A loop drawn around a point, crossing its own start: the hole in the middle must stay empty.
    auto centre = Arc(80, 1.5f, -60, 330);
    // Moves the ring's centre to (0, 2). With radius 1.5 and width 0.2 the band covers radii 1.4
    // to 1.6, and the arc's 390 degrees make the last 30 run over the first.
    for (auto& p : centre)
        p.y += 2;
    auto outlines = {StrokeOutline(centre, 0.2f, 0.2f), Thin(StrokeOutline(centre, 0.2f, 0.2f))};
    for (const auto& path : outlines) {
        std::vector<ConvexPiece> pieces;
        DecomposePolygon(path, pieces);
        ASSERT_FALSE(pieces.empty());
        FeedToBox2D(pieces);
        EXPECT_FALSE(InsideAny(pieces, {0, 2}));     // the middle of the loop
        EXPECT_FALSE(InsideAny(pieces, {0.7f, 2}));  // still well inside the ring
        // Points 0 and 77 lie in the stretch drawn twice, so doubled parts have to stay solid and
        // not cancel out as they would under an even-odd rule.
        for (int i = 0; i < 80; i += 7)              // every part of the drawn centre line is solid
            EXPECT_TRUE(InsideAny(pieces, centre[i])) << i;
    }
}

TEST(Decompose, SharpZigZagStrokeStaysSolidAlongItsCentre) {
    std::vector<Vec2> centre;
    for (int i = 0; i < 12; ++i)
        centre.push_back({i * 0.3f, (i % 2) * 0.35f});
    for (const auto& path : {StrokeOutline(centre, 0.2f, 0.2f), Thin(StrokeOutline(centre, 0.2f, 0.2f))}) {
        std::vector<ConvexPiece> pieces;
        DecomposePolygon(path, pieces);
        FeedToBox2D(pieces);
        // Tests the middle of each segment, the spot furthest from the turns of about 99 degrees,
        // where the two sides of the outline may fold over each other.
        for (size_t i = 0; i + 1 < centre.size(); ++i)
            EXPECT_TRUE(InsideAny(pieces, Vec2::Lerp(centre[i], centre[i + 1], 0.5f))) << i;
    }
}

struct DegenerateCase {
    const char* name;
    std::vector<Vec2> path;
};

class DegeneratePaths : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegeneratePaths, YieldNothing) {
    std::vector<ConvexPiece> pieces;
    DecomposePolygon(GetParam().path, pieces);
    EXPECT_TRUE(pieces.empty());
}

const float kNan = std::nanf("");
const float kInf = std::numeric_limits<float>::infinity();
// These paths fail for different reasons: too few distinct points, no area, or sides too short or
// thin to keep. In the last one each point has a bad coordinate, so none is left to build from.
INSTANTIATE_TEST_SUITE_P(
    Decompose, DegeneratePaths,
    ::testing::Values(DegenerateCase{"empty", {}}, DegenerateCase{"one point", {{1, 1}}},
                      DegenerateCase{"two points", {{0, 0}, {1, 0}}},
                      DegenerateCase{"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5f, 0}}},
                      DegenerateCase{"one point repeated", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
                      DegenerateCase{"tiny", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}},
                      DegenerateCase{"needle", {{0, 0}, {5, 0}, {5, 0.00001f}, {0, 0.00001f}}},
                      DegenerateCase{"not finite", {{kNan, 0}, {kInf, 1}, {0, kNan}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Decompose, NonFinitePointsAreSkippedAndTheRestBuilt) {
    std::vector<ConvexPiece> pieces;
    // Without the two bad points this is the 2 by 2 square again, whose middle is the point
    // checked below.
    DecomposePolygon({{0, 0}, {kNan, 5}, {2, 0}, {2, 2}, {kInf, kInf}, {0, 2}}, pieces);
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(InsideAny(pieces, {1, 1}));
}

TEST(Decompose, SelfIntersectingPathsGiveOnlyValidPieces) {
    std::vector<std::vector<Vec2>> paths = {
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},                        // bow tie
        {{0, 0}, {4, 0}, {4, 4}, {1, 1}, {3, 1}, {0, 4}},        // crossing inner edge
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0.5f}, {1, 0.5f}},  // zig-zag over itself
    };
    for (int i = 0; i < 5; ++i) {  // pentagram
        // Steps of 144 degrees join every second corner of a regular pentagon, which makes the
        // edges cross.
        float a = (90 + i * 144) * 3.14159265f / 180.0f;
        if (i == 0) paths.emplace_back();
        paths.back().push_back({std::cos(a), std::sin(a)});
    }
    // Coverage isn't checked for these paths; an empty result passes too, as long as each piece
    // that does come out is valid.
    for (auto& path : paths) {
        std::vector<ConvexPiece> pieces;
        DecomposePolygon(path, pieces);
        FeedToBox2D(pieces);
    }
}

TEST(Decompose, RandomPathsNeverReachBox2DInvalid) {
    // The fixed seed gives the same paths on each run with the same standard library, so a failing
    // trial can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-1, 1);
    std::uniform_int_distribution<int> count(3, 40);
    std::uniform_real_distribution<float> scale(0.0001f, 50.0f);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<Vec2> path(count(rng));
        // Sizes run from far below Box2D's weld distance up to 50 units, so one loop covers both
        // vanishing and large shapes.
        float s = scale(rng);
        for (auto& p : path)
            p = {coord(rng) * s, coord(rng) * s};
        if (trial % 5 == 0) path.push_back(path[path.size() / 2]);                 // a repeated point
        // Halfway along the first edge, so three points lie on one line. Trials divisible by 35
        // get this and the repeated point together.
        if (trial % 7 == 0) path.push_back(path[0] + (path[1] - path[0]) * 0.5f);  // on an edge
        std::vector<ConvexPiece> pieces;
        DecomposePolygon(path, pieces);
        FeedToBox2D(pieces);
    }
}

TEST(ConvexPiece, RejectsWhatBox2DWouldWeldOrRefuse) {
    struct Case {
        std::vector<Vec2> pts;
        bool ok;
    };
    std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {0, 1}}, true},
        {{{0, 0}, {0.002f, 0}, {0, 0.002f}}, false},             // closer than Box2D's weld
        {{{0, 0}, {1, 0}, {2, 0}}, false},                       // collinear
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}}, true},  // inner point dropped
        {{{0, 0}, {1, 0}, {1, 1e-7f}}, false},                   // no area
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ConvexPiece piece;
        EXPECT_EQ(MakeConvexPiece(cases[i].pts.data(), static_cast<int>(cases[i].pts.size()), piece),
                  cases[i].ok)
            << i;
    }
    // Thirteen points at 30 degree steps end where they began; dropping the last leaves twelve
    // distinct corners, so the refusal comes from their number and not from a repeated point.
    std::vector<Vec2> ring = Arc(13, 1, 0, 360);
    ring.pop_back();
    ConvexPiece piece;
    EXPECT_FALSE(MakeConvexPiece(ring.data(), 12, piece));  // twelve corners: more than Box2D holds
}

}  // namespace
