// Rigid bodies: types, constraints, mass and centre of mass, gravity scale, simulation switch, forces.
#include <box2d/box2d.h>

#include "physics_test_util.h"

namespace pvtest {
namespace {

// Each case runs one second on a fresh box at the origin. The velocity goes in after the type, so
// the static case shows that a body handed {2, 1} still stays put.
TEST_F(PhysicsTest, BodyTypesMoveAsTheyShould) {
    struct Case {
        RigidbodyType2D type;
        Vec2 velocity;
        Vec2 expectAfterOneSecond;
    };
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, {0, 0}, {0, -4.9f}},  // falls: y = g t^2 / 2 (50 Hz steps: a bit more)
        {RigidbodyType2D::Kinematic, {2, 1}, {2, 1}},    // moves by its velocity, no gravity
        {RigidbodyType2D::Static, {2, 1}, {0, 0}},       // never moves
    };
    for (const auto& c : cases) {
        Object* o = DynamicBox("b", {0, 0}, {0.5f, 0.5f});
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetBodyType(c.type);
        rb->SetVelocity(c.velocity);
        Steps(50);
        Vec2 p = o->transform().position().xy();
        EXPECT_NEAR(p.x, c.expectAfterOneSecond.x, 0.01f) << static_cast<int>(c.type);
        // Box2D updates the velocity before the position, so 50 steps of 0.02 s fall 9.81 * 0.0004
        // * 1275 = 5.00 instead of 4.905. The wider 0.15 covers that difference.
        EXPECT_NEAR(p.y, c.expectAfterOneSecond.y, c.type == RigidbodyType2D::Dynamic ? 0.15f : 0.01f)
            << static_cast<int>(c.type);
        // The next case puts its box in the same place, so this one has to go first or the two
        // would collide.
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, FrozenAxesHoldUnderGravityAndImpact) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool xHeld, yHeld, rotationHeld;
    };
    const Case cases[] = {
        {RigidbodyConstraints2D::FreezePositionX, true, false, false},
        {RigidbodyConstraints2D::FreezePositionY, false, true, false},
        {RigidbodyConstraints2D::FreezePosition, true, true, false},
        {RigidbodyConstraints2D::FreezeRotation, false, false, true},
        {RigidbodyConstraints2D::FreezeAll, true, true, true},
    };
    for (const auto& c : cases) {
        Object* target = DynamicBox("target", {0, 3});
        auto* rb = target->GetComponent<Rigidbody2D>();
        rb->SetConstraints(c.constraints);
        // A fast box hits it off-centre from the left: it would push, lift and spin it.
        Object* hammer = DynamicBox("hammer", {-3, 2.7f}, {0.5f, 0.5f});
        auto* hrb = hammer->GetComponent<Rigidbody2D>();
        // Without gravity the hammer flies straight: the 2.25 between the boxes takes 0.15 s at 15
        // per second, in which it rises by 0.45 to y = 3.15.
        hrb->SetGravityScale(0);
        hrb->SetMass(5);
        hrb->SetVelocity({15, 3});
        Steps(40);
        Vec2 p = target->transform().position().xy();
        float rot = target->transform().rotation();
        SCOPED_TRACE(static_cast<int>(c.constraints));
        // The comparison is exact and works both ways: a held axis keeps its start value to the
        // last bit, a free one must differ. The three checks after these demand a clear movement,
        // so rounding drift can't pass for freedom.
        EXPECT_EQ(p.x == 0, c.xHeld) << p.x;
        EXPECT_EQ(p.y == 3, c.yHeld) << p.y;
        EXPECT_EQ(rot == 0, c.rotationHeld) << rot;
        EXPECT_TRUE(c.xHeld || std::fabs(p.x) > 0.05f) << p.x;
        EXPECT_TRUE(c.yHeld || p.y < 2.9f) << p.y;
        EXPECT_TRUE(c.rotationHeld || std::fabs(rot) > 0.5f) << rot;
        if (c.xHeld) {
            EXPECT_EQ(rb->velocity().x, 0);
        }
        world.DestroyImmediate(target);
        world.DestroyImmediate(hammer);
    }
}

TEST_F(PhysicsTest, MassIsExactlyTheSetValueWhateverTheColliders) {
    for (float mass : {0.5f, 1.0f, 6.0f}) {
        // The area is 3 * 0.2 = 0.6, equal to none of the masses tried, so a mass worked out from
        // the size at density 1 would show up.
        Object* o = DynamicBox("b", {0, 0}, {3, 0.2f});
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        EXPECT_FLOAT_EQ(rb->mass(), mass);
        EXPECT_FLOAT_EQ(rb->box2dBody()->GetMass(), mass);
        // An impulse changes the velocity at once, with no step in between: mass 0.5 gives 6, mass
        // 6 gives 0.5.
        rb->AddForce({3, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().x, 3 / mass, 1e-4f);
        // A collider added later changes the distribution, not the mass.
        o->AddComponent<CircleCollider2D>()->SetRadius(2);
        EXPECT_FLOAT_EQ(rb->box2dBody()->GetMass(), mass);
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, CentreOfMassSetExplicitlyAndReset) {
    Object* o = DynamicBox("b", {1, 1}, {2, 0.5f});
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f);
    o->AddComponent<BoxCollider2D>()->SetOffset({2, 0});  // a second box to the right moves the centre
    // The expected 1 is midway between the box centres at 0 and 2, so both boxes must weigh the
    // same; the first has area 2 * 0.5 = 1.
    EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-4f);
    rb->SetCenterOfMass({-0.75f, 0.1f});
    // The body isn't rotated, so the world centre is its position plus the local centre: 1 - 0.75
    // = 0.25 and 1 + 0.1 = 1.1.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.25f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.1f, 1e-4f);
    EXPECT_GT(rb->box2dBody()->GetInertia(), 0);
    // Far outside the shapes too (Box2D would assert if the inertia about the origin went non-positive).
    rb->SetCenterOfMass({500, -300});
    EXPECT_NEAR(rb->centerOfMass().x, 500, 1e-3f);
    Steps(2);
    rb->ResetCenterOfMass();
    // Reset returns to the centre computed from both boxes, 1, and not to the body's origin.
    EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, GravityScaleScalesTheFall) {
    for (float scale : {0.0f, 0.5f, 1.0f, 2.0f}) {
        Object* o = DynamicBox("b", {0, 0}, {0.2f, 0.2f});
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(scale);
        Steps(50);
        // Velocity grows evenly, so 50 steps of 0.02 s add up to one second of gravity without the
        // stepping error a position would show: scale 2 gives -19.62.
        EXPECT_NEAR(rb->velocity().y, -9.81f * scale, 0.01f) << scale;
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, NotSimulatedMeansNoMotionNoContactsNoQueries) {
    Object* ground = Ground();
    Record(ground);
    Object* o = DynamicBox("box", {0, 0.8f});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    // Half a second is enough for a simulated box to drop the 0.3 to the ground, which takes about
    // 0.25 s, so an unchanged height proves something.
    Steps(25);
    EXPECT_FLOAT_EQ(o->transform().position().y, 0.8f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(OverlapPoint(world, {0, 0.8f}), nullptr);
    rb->SetSimulated(true);
    Steps(25);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Count("CollisionEnter:box"), 1);
    EXPECT_EQ(OverlapPoint(world, {0, o->transform().position().y}), o->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, ForceAtAPointPushesAndTurns) {
    Object* o = DynamicBox("b", {0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    for (int i = 0; i < 10; ++i) {
        rb->AddForceAtPosition({0, 10}, {0.5f, 0});  // up, at the right edge: counter-clockwise
        Steps(1);
    }
    EXPECT_GT(rb->velocity().y, 0.5f);
    EXPECT_GT(rb->angularVelocity(), 10);
    EXPECT_GT(o->transform().rotation(), 0);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBody) {
    Object* o = DynamicBox("b", {0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(5);
    o->transform().SetPosition({10, 5, 0});
    Steps(1);
    // One step from the new place: 10 + 1 * 0.02. Had the old body pose won over the transform, x
    // would be about 0.12.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);  // keeps its velocity
}

TEST_F(PhysicsTest, BodyUnderAMovedParentWritesBackInItsParentsFrame) {
    Object* parent = Make("parent", {5, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    Object* o = DynamicBox("child", {0, 0}, {0.2f, 0.2f});
    o->transform().SetParent(&parent->transform());
    o->transform().SetPosition({5, 3, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(50);
    // In the parent's frame the child goes from (1.5, 0) to (1.5, -0.5), because the parent is
    // turned by 90 degrees and scaled by 2. World x still has to grow by exactly the velocity.
    EXPECT_NEAR(o->transform().position().x, 6, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 3, 1e-3f);
    EXPECT_NEAR(rb->position().x, 6, 1e-3f);
}

TEST_F(PhysicsTest, InvalidValuesAreIgnoredNotPassedOn) {
    Object* o = DynamicBox("b", {0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    float nan = std::nanf("");
    rb->SetMass(nan);
    rb->SetMass(-3);  // clamped to the smallest mass
    // The whole vector must be dropped, not just the NaN part: an upward speed of 1 would leave
    // the box above 0 after five steps and fail the last check.
    rb->SetVelocity({nan, 1});
    rb->SetGravityScale(nan);
    rb->SetCenterOfMass({nan, 0});
    rb->AddForce({nan, nan});
    rb->AddForceAtPosition({1, 1}, {nan, 0});
    o->GetComponent<BoxCollider2D>()->SetSize({nan, 1});
    physics->SetGravity({nan, 0});
    Steps(5);
    EXPECT_FLOAT_EQ(rb->mass(), 1e-4f);
    EXPECT_TRUE(std::isfinite(o->transform().position().y));
    EXPECT_LT(o->transform().position().y, 0);
}

}  // namespace
}  // namespace pvtest
