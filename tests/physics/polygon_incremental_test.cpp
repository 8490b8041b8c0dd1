// Polygon colliders applied in place: a growing line keeps its earlier fixtures, and every result equals a
// rebuild from scratch (pieces, mass, centre of mass, contacts).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "physics_test_util.h"

namespace pvtest {
namespace {

using Shape = std::vector<Vec2>;

// The closed outline the drawing code sets while a line is drawn: one side from the last centre point
// back to the first, then the other side forward; each point pushed out along the normal of the segment
// leaving it, the last one reusing the angle before it.
std::vector<Vec2> Outline(const std::vector<Vec2>& centres, size_t count, float width) {
    std::vector<Vec2> out(2 * count);
    const int m = static_cast<int>(count) - 1;
    float theta = 0;
    for (int i = 0; i <= m; ++i) {
        if (i < m) {
            Vec2 back = centres[i] - centres[i + 1];
            theta = std::atan2(back.y, back.x) + 1.5707964f;
        }
        Vec2 o{std::cos(theta) * width * 0.5f, std::sin(theta) * width * 0.5f};
        out[m - i] = centres[i] - o;
        out[m + 1 + i] = centres[i] + o;
    }
    return out;
}

// Centre points 0.13 apart (a little above the drawing's minimum spacing), heading set per point.
std::vector<Vec2> Walk(int count, Vec2 start, const std::function<float(int)>& heading) {
    std::vector<Vec2> c{start};
    for (int i = 1; i < count; ++i) {
        float a = heading(i);
        c.push_back(c.back() + Vec2{std::cos(a), std::sin(a)} * 0.13f);
    }
    return c;
}
std::vector<Vec2> Wave(int count, Vec2 start = {-4, 0}) {
    return Walk(count, start, [](int i) { return 0.9f * std::sin(i * 0.07f); });
}
std::vector<Vec2> Spiral(int count) {
    return Walk(count, {0, 0}, [](int i) { return i * (0.35f - 0.0015f * i); });
}
// Hairpins every 8 points: the outline folds so much that it is no longer cut as a strip.
std::vector<Vec2> Zigzag(int count) {
    return Walk(count, {-3, 0}, [](int i) { return (i / 8) % 2 ? 2.7f : 0.0f; });
}

// Every stage of a line being drawn: outlines of 2, 3, ... `count` centre points.
std::vector<Shape> Growing(const std::vector<Vec2>& centres, float width = 0.15f) {
    std::vector<Shape> stages;
    for (size_t n = 2; n <= centres.size(); ++n)
        stages.push_back(Outline(centres, n, width));
    return stages;
}

Shape Star(int points, float wobble) {
    Shape s;
    for (int i = 0; i < 2 * points; ++i) {
        float a = i * kPi / points;
        float r = (i % 2 ? 0.6f : 2.0f) + (i == 3 ? wobble : 0.0f);
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

Shape Vertices(b2Fixture* f) {
    auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
    Shape s;
    for (int i = 0; i < poly->m_count; ++i)
        s.push_back({poly->m_vertices[i].x, poly->m_vertices[i].y});
    return s;
}

// The collider's fixtures in the body's own list order (newest first, as Box2D sums them).
std::vector<Shape> BodyOrder(Collider2D* c) {
    std::vector<Shape> out;
    for (b2Fixture* f = c->fixtures().empty() ? nullptr : c->fixtures()[0]->GetBody()->GetFixtureList(); f;
         f = f->GetNext())
        if (reinterpret_cast<Collider2D*>(f->GetUserData().pointer) == c) out.push_back(Vertices(f));
    return out;
}

bool ShapeLess(const Shape& a, const Shape& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](Vec2 p, Vec2 q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
}

class PolygonIncrementalTest : public PhysicsTest {
protected:
    // A line object as the drawing code makes it: a body (kinematic while drawn) with a polygon collider.
    PolygonCollider2D* Line(const char* name, RigidbodyType2D type, Vec2 at = {0, 0}) {
        Object* o = Make(name, at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetMass(3);
        return o->AddComponent<PolygonCollider2D>();
    }
};

// Box2D recycles the memory of destroyed fixtures and contacts, so a rebuilt one may sit at the old address.
// Tests mark the objects themselves through a value this layer never sets: a fixture or contact made anew
// comes with Box2D's default.
constexpr float kMark = 2.5f;

TEST_F(PolygonIncrementalTest, DrawingALineKeepsItsEarlierFixtures) {
    const std::vector<Vec2> centres[] = {Wave(150), Spiral(150)};
    for (const auto& c : centres) {
        auto* line = Line("line", RigidbodyType2D::Kinematic);
        std::vector<b2Fixture*> before;
        int worstCreated = 0;
        for (const Shape& path : Growing(c)) {
            for (b2Fixture* f : line->fixtures())
                f->SetRestitutionThreshold(kMark);
            line->SetPoints(path);
            const auto& now = line->fixtures();
            // Everything but the fixtures it reports destroyed is still there, the very same objects, in
            // front; the new ones follow.
            size_t kept = before.size() - line->lastDestroyed();
            ASSERT_EQ(now.size(), kept + line->lastCreated());
            for (size_t i = 0; i < now.size(); ++i) {
                if (i < kept) {
                    ASSERT_EQ(now[i], before[i]) << "fixture " << i << " of " << now.size();
                }
                ASSERT_EQ(now[i]->GetRestitutionThreshold() == kMark, i < kept) << i << " of " << now.size();
            }
            worstCreated = std::max(worstCreated, line->lastCreated());
            before = now;
        }
        EXPECT_GT(line->fixtureCount(), 100);
        EXPECT_LE(worstCreated, 4);
        world.DestroyImmediate(line->gameObject());
    }
}

TEST_F(PolygonIncrementalTest, InPlaceResultEqualsARebuildFromScratch) {
    struct Case {
        const char* name;
        std::vector<Shape> paths;  // applied in turn; the last one is compared
        bool sameOrder;            // kept fixtures form the front of the new list, so even the order matches
    };
    std::vector<Shape> shrinking = Growing(Wave(60));
    std::reverse(shrinking.begin(), shrinking.end());
    std::vector<Shape> vanishing = Growing(Wave(30));
    vanishing.push_back({{0, 0}, {1, 0}, {2, 0}});  // no area: no fixtures
    vanishing.push_back(Outline(Wave(40), 40, 0.15f));
    const Case cases[] = {
        {"growing wave", Growing(Wave(120)), true},
        {"growing spiral", Growing(Spiral(120)), true},
        {"growing zigzag", Growing(Zigzag(80)), false},
        {"star, one point moved", {Star(9, 0), Star(9, 0.4f), Star(9, 0.8f)}, false},
        {"line taken back", shrinking, true},
        {"line gone and back", vanishing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line = Line("line", RigidbodyType2D::Dynamic, {1, 2});
        for (const Shape& p : c.paths)
            line->SetPoints(p);
        auto* fresh = Line("fresh", RigidbodyType2D::Dynamic, {1, 2});
        fresh->SetPoints(c.paths.back());

        std::vector<Shape> got = BodyOrder(line), want = BodyOrder(fresh);
        ASSERT_EQ(got.size(), want.size());
        if (!c.sameOrder) {
            std::sort(got.begin(), got.end(), ShapeLess);
            std::sort(want.begin(), want.end(), ShapeLess);
        }
        EXPECT_TRUE(got == want);

        // The body weighs its set mass whatever the shapes; centre and inertia come from them.
        b2Body* a = line->attachedRigidbody()->box2dBody();
        b2Body* b = fresh->attachedRigidbody()->box2dBody();
        EXPECT_EQ(a->GetMass(), 3.0f);
        EXPECT_EQ(b->GetMass(), 3.0f);
        if (c.sameOrder) {
            EXPECT_EQ(a->GetLocalCenter(), b->GetLocalCenter());
            EXPECT_EQ(a->GetInertia(), b->GetInertia());
            EXPECT_EQ(line->attachedRigidbody()->centerOfMass(), fresh->attachedRigidbody()->centerOfMass());
        } else {  // summed in another order: equal up to rounding
            EXPECT_NEAR(a->GetLocalCenter().x, b->GetLocalCenter().x, 1e-4f);
            EXPECT_NEAR(a->GetLocalCenter().y, b->GetLocalCenter().y, 1e-4f);
            EXPECT_NEAR(a->GetInertia(), b->GetInertia(), 1e-4f * b->GetInertia());
        }
        world.DestroyImmediate(line->gameObject());
        world.DestroyImmediate(fresh->gameObject());
    }
}

TEST_F(PolygonIncrementalTest, KeptFixturesFollowTriggerMaterialAndTransformChanges) {
    std::vector<Shape> stages = Growing(Wave(60));
    auto* line = Line("line", RigidbodyType2D::Kinematic);
    for (size_t i = 0; i < 20; ++i)
        line->SetPoints(stages[i]);
    line->SetTrigger(true);
    line->SetSharedMaterial(PhysicsMaterial2D{0.9f, 0.3f});
    for (size_t i = 20; i < 40; ++i)
        line->SetPoints(stages[i]);
    EXPECT_GT(line->fixtureCount(), 0);
    // A scaled object rebuilds everything at the next sync; growing goes on in place afterwards.
    line->transform().SetLocalScale({2, 2, 1});
    Steps(1);
    for (size_t i = 40; i < stages.size(); ++i)
        line->SetPoints(stages[i]);
    EXPECT_GT(line->lastCreated(), 0);  // still applied in place

    auto* fresh = Line("fresh", RigidbodyType2D::Kinematic);
    fresh->transform().SetLocalScale({2, 2, 1});
    fresh->SetTrigger(true);
    fresh->SetSharedMaterial(PhysicsMaterial2D{0.9f, 0.3f});
    fresh->SetPoints(stages.back());
    physics->SyncTransforms();  // the scale reaches the shapes at the next sync
    EXPECT_TRUE(BodyOrder(line) == BodyOrder(fresh));
    for (b2Fixture* f : line->fixtures()) {
        EXPECT_TRUE(f->IsSensor());
        EXPECT_EQ(f->GetFriction(), 0.9f);
        EXPECT_EQ(f->GetRestitution(), 0.3f);
    }
}

TEST_F(PolygonIncrementalTest, BoxRestingOnTheLineIsNotReEnteredWhileItGrows) {
    struct Case {
        const char* name;
        int boxOnPoint;        // centre point under the box
        bool contactSurvives;  // the fixtures under the box are never replaced
    };
    const Case cases[] = {{"far from the growing end", 5, true}, {"at the growing end", 29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> centres = Walk(60, {-3, 0}, [](int) { return 0.0f; });
        // A slight ripple (a straight run would be cut as one long piece that changes as it grows), and a
        // bend after the first 30 points.
        for (size_t i = 0; i < centres.size(); ++i)
            centres[i].y =
                (i % 2 ? 0.004f : 0.0f) + (i > 30 ? 0.02f * static_cast<float>((i - 30) * (i - 30)) : 0.0f);
        std::vector<Shape> stages = Growing(centres);
        auto* line = Line("Line", RigidbodyType2D::Kinematic);
        line->SetPoints(stages[30 - 2]);  // 30 centre points
        Vec2 at = centres[c.boxOnPoint];
        Object* box = DynamicBox("Box", {at.x, at.y + 0.075f + 0.2f}, {0.4f, 0.4f});
        Record(box);
        Steps(40);
        ASSERT_EQ(Count("CollisionEnter:Line"), 1);
        b2Body* boxBody = box->GetComponent<Rigidbody2D>()->box2dBody();
        ASSERT_NE(boxBody->GetContactList(), nullptr);
        int contacts = 0;
        for (b2ContactEdge* e = boxBody->GetContactList(); e; e = e->next, ++contacts)
            e->contact->SetRestitutionThreshold(kMark);
        log.clear();
        for (size_t i = 30 - 1; i < stages.size(); ++i) {
            line->SetPoints(stages[i]);
            Steps(1);
        }
        EXPECT_EQ(Count("CollisionEnter"), 0);
        EXPECT_EQ(Count("CollisionExit"), 0);
        EXPECT_EQ(Count("CollisionStay:Line"), static_cast<int>(stages.size()) - 29);
        if (c.contactSurvives) {  // the very contacts it rested on at the start, and no others
            int now = 0;
            for (b2ContactEdge* e = boxBody->GetContactList(); e; e = e->next, ++now)
                EXPECT_EQ(e->contact->GetRestitutionThreshold(), kMark);
            EXPECT_EQ(now, contacts);
        }
        world.DestroyImmediate(box);
        world.DestroyImmediate(line->gameObject());
        Steps(1);
    }
}

// The decomposition itself: appending to a line leaves every piece before its last few bit for bit alone.
TEST(DecomposeAppend, EarlierPiecesOfAGrowingLineStayIdentical) {
    const std::vector<Vec2> centres[] = {Wave(200), Spiral(200), Walk(200, {0, 0}, [](int i) {
                                             return 1.3f * std::sin(i * 0.5f);  // tight wiggles
                                         })};
    for (const auto& c : centres) {
        std::vector<ConvexPiece> before, now;
        int worstChanged = 0;
        for (const Shape& path : Growing(c)) {
            DecomposePolygon(path, now);
            size_t same = 0;
            while (same < before.size() && same < now.size() && before[same].count == now[same].count &&
                   std::equal(now[same].points, now[same].points + now[same].count, before[same].points))
                ++same;
            worstChanged = std::max(worstChanged, static_cast<int>(before.size() - same));
            before = now;
        }
        EXPECT_GT(now.size(), 100u);
        EXPECT_LE(worstChanged, 3);
    }
}

}  // namespace
}  // namespace pvtest
