// Joints, queries by layer mask, collider attachment and data-file fields of the physics components.
#include "physics_test_util.h"

#include "platform/data/loader.h"

namespace pvtest {
namespace {

// Builds small scenes out of bodies, colliders and joints and checks the positions, query hits and
// field values that result. Objects come from the fixture's helpers, and time passes only through
// Steps at 0.02 s each, so a step count is a duration: 50 steps are one second of falling or
// pulling. Query and attachment checks mostly run without a step, because those results must
// follow a change at once, while scale changes are checked after one. The data-file test takes the
// longer path from JSON through the loader to objects adopted by the world.
TEST_F(PhysicsTest, TargetJointPullsTheBodyToItsPoint) {
    struct Case {
        float mass;
        float frequency;
    };
    for (Case c : {Case{0.2f, 5}, Case{1, 5}, Case{10, 3}}) {
        Object* bee = Make("bee", {0, 0});
        bee->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        auto* rb = bee->AddComponent<Rigidbody2D>();
        rb->SetMass(c.mass);
        auto* joint = bee->AddComponent<TargetJoint2D>();
        joint->SetFrequency(c.frequency);
        // The limit grows with the mass so that it stays about 100 times the weight: 200 against
        // roughly 2 for the 0.2 body, 10000 against 98 for the heaviest. The cases then test the
        // spring, not the force cap.
        joint->SetMaxForce(1000 * c.mass);
        EXPECT_EQ(joint->target(), Vec2(0, 0));  // starts at the anchor
        joint->SetTarget({3, 2});
        Steps(150);
        EXPECT_NEAR(bee->transform().position().x, 3, 0.05f) << c.mass;
        EXPECT_NEAR(bee->transform().position().y, 2, 0.05f) << c.mass;  // holds it up against gravity
        joint->SetEnabled(false);
        // Half a second of free fall is about 1.2 units, from y = 2 to roughly 0.8, well clear of
        // the 1.5 limit.
        Steps(25);
        EXPECT_LT(bee->transform().position().y, 1.5f);  // switched off: it falls
        // The three cases share one world, so the falling body is removed before the next one is
        // made at the origin.
        world.DestroyImmediate(bee);
    }
}

TEST_F(PhysicsTest, TargetJointMaximumForceLimitsThePull) {
    Object* bee = Make("bee", {0, 0});
    bee->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    bee->AddComponent<Rigidbody2D>();  // mass 1: gravity needs 9.81
    auto* joint = bee->AddComponent<TargetJoint2D>();
    // A pull of at most 5 against a weight of 9.81 leaves about 4.8 downwards, so the body sinks
    // roughly 2.4 units in the second that follows although its target is above it.
    joint->SetMaxForce(5);
    joint->SetTarget({0, 3});
    Steps(50);
    EXPECT_LT(bee->transform().position().y, 0);
}

TEST_F(PhysicsTest, FixedJointCarriesABody) {
    Object* carrier = Make("spider", {0, 0});
    carrier->AddComponent<BoxCollider2D>();
    auto* crb = carrier->AddComponent<Rigidbody2D>();
    // A kinematic body ignores gravity and the weight hanging on it, so its height depends on its
    // velocity alone: 2 units per second for one second.
    crb->SetBodyType(RigidbodyType2D::Kinematic);
    Object* load = DynamicBox("line", {1.5f, -1}, {2, 0.2f});
    auto* weld = load->AddComponent<FixedJoint2D>();
    // Connected while both bodies are still at rest, so the offset to hold is (1.5, -1): with the
    // carrier at y = 2 the load belongs at y = 1.
    weld->SetConnectedBody(crb);
    crb->SetVelocity({0, 2});
    Steps(50);
    EXPECT_NEAR(carrier->transform().position().y, 2, 1e-3f);
    EXPECT_NEAR(load->transform().position().x, 1.5f, 0.05f);
    EXPECT_NEAR(load->transform().position().y, 1, 0.05f);  // kept its offset below the carrier
    // The load is held away from its own centre, so gravity tries to turn it; the weld has to
    // resist that as well as the fall.
    EXPECT_NEAR(load->transform().rotation(), 0, 2);
    // The connected body goes: the joint goes with it, and the load falls.
    world.DestroyImmediate(crb);
    // From y = 1 the second adds 2 for the upward speed and takes off about 4.9 for gravity,
    // ending near -1.9.
    Steps(50);  // released while rising at 2 m/s: up, then down past its start
    // The component outlives the Box2D joint, so the pointer to it can still be read and must
    // report null.
    EXPECT_EQ(weld->box2dJoint(), nullptr);
    EXPECT_LT(load->transform().position().y, 0);
}

TEST_F(PhysicsTest, JointWaitsForItsBodies) {
    Object* load = Make("load", {0, 0});
    load->AddComponent<BoxCollider2D>();
    auto* weld = load->AddComponent<FixedJoint2D>();  // no body yet on its object
    EXPECT_EQ(weld->box2dJoint(), nullptr);
    load->AddComponent<Rigidbody2D>();
    // The body's arrival alone need not create the joint; it has to exist once a step has run.
    Steps(1);
    EXPECT_NE(weld->box2dJoint(), nullptr);  // held to the world
    Steps(25);
    // Without the joint these 25 steps would have dropped the load by more than one unit.
    EXPECT_NEAR(load->transform().position().y, 0, 0.02f);
}

TEST_F(PhysicsTest, PointAndCircleQueriesRespectLayerMasks) {
    // These are layer numbers, not masks, which is why the cases below shift 1 by them.
    int a = world.LayerFromName("A"), b = world.LayerFromName("B");
    Object* boxA = Make("boxA", {0, 0});
    boxA->SetLayer(a);
    boxA->AddComponent<BoxCollider2D>();
    Object* circleB = Make("circleB", {0.2f, 0});
    circleB->SetLayer(b);
    circleB->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Object* trigger = Make("trigger", {3, 0});
    trigger->AddComponent<BoxCollider2D>()->SetTrigger(true);
    struct Case {
        Vec2 point;
        int mask;
        std::vector<std::string> expect;
    };
    // The point (0.1, 0) lies in both shapes, so the mask alone decides who is found. Mask 1
    // selects layer 0, which neither object is on. The point (-0.45, 0.45) is in the corner of the
    // box but about 0.79 from the circle's centre, outside its radius of 0.5.
    const Case cases[] = {
        {{0.1f, 0}, kAllLayers, {"boxA", "circleB"}},
        {{0.1f, 0}, 1 << a, {"boxA"}},
        {{0.1f, 0}, 1 << b, {"circleB"}},
        {{0.1f, 0}, 1, {}},
        {{-0.45f, 0.45f}, kAllLayers, {"boxA"}},
        {{3, 0}, kAllLayers, {"trigger"}},  // triggers are found too
        {{9, 9}, kAllLayers, {}},
    };
    for (const auto& c : cases) {
        auto hits = OverlapPointAll(world, c.point, c.mask);
        std::vector<std::string> names;
        for (auto* h : hits)
            names.push_back(h->gameObject()->name);
        // The order of hits is not part of what is tested, so names are sorted to match the
        // alphabetical expectations.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expect) << c.point.x << "," << c.point.y << " mask " << c.mask;
        Collider2D* first = OverlapPoint(world, c.point, c.mask);
        // Where two colliders overlap the point either may be returned, so the single query is
        // compared on found or not found.
        EXPECT_EQ(first == nullptr, c.expect.empty());
    }
    // The query spans x from 0.65 to 2.35: the circle ends at 0.7, the box at 0.5, and the trigger
    // starts at 2.5. With radius 1.2 it spans 0.3 to 2.7 and touches all three.
    EXPECT_EQ(OverlapCircleAll(world, {1.5f, 0}, 0.85f, kAllLayers).size(), 1u);  // reaches the circle only
    EXPECT_EQ(OverlapCircleAll(world, {1.5f, 0}, 1.2f, kAllLayers).size(), 3u);
    EXPECT_EQ(OverlapCircleAll(world, {1.5f, 0}, 1.2f, LayerMaskOf(world, {"A"})).size(), 1u);
    // A collider moved this frame is found where it is now.
    boxA->transform().SetPosition({-5, 0, 0});
    // No step runs between the move and this query, so the query itself has to bring the fixtures
    // up to date.
    EXPECT_EQ(OverlapPoint(world, {-5, 0}), boxA->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAboveAndLeaveWhenItGoes) {
    Object* root = Make("root", {0, 5});
    Object* mid = Make("mid", {0, 5}, root);
    Object* leaf = Make("leaf", {1, 5}, mid);
    auto* col = leaf->AddComponent<CircleCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    // A collider without a body still has its fixture and can be queried.
    EXPECT_EQ(col->fixtureCount(), 1);
    auto* rootBody = root->AddComponent<Rigidbody2D>();
    rootBody->SetGravityScale(0);
    // The body is two levels above the collider and was added after it; the collider is handed
    // over at once, without a step.
    EXPECT_EQ(col->attachedRigidbody(), rootBody);
    auto* midBody = mid->AddComponent<Rigidbody2D>();
    midBody->SetGravityScale(0);
    EXPECT_EQ(col->attachedRigidbody(), midBody);
    // The collider moves from one body to the other; leaving it listed on both would count its
    // mass twice.
    EXPECT_EQ(rootBody->attachedColliders().size(), 0u);
    world.DestroyImmediate(midBody);
    EXPECT_EQ(col->attachedRigidbody(), rootBody);
    // The collider sits 1 to the right of the body: the body's centre of mass follows it.
    EXPECT_NEAR(rootBody->centerOfMass().x, 1, 1e-4f);
    world.DestroyImmediate(rootBody);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(col->OverlapPoint({1, 5}));
    // Moving a body-less collider's object moves its static body.
    leaf->transform().SetPosition({4, 4, 0});
    Steps(1);
    EXPECT_TRUE(col->OverlapPoint({4, 4}));
    EXPECT_FALSE(col->OverlapPoint({1, 5}));
}

TEST_F(PhysicsTest, ShapesFollowScaleAndChangesAtRunTime) {
    Object* o = Make("o", {0, 0});
    o->transform().SetLocalScale({2, 3, 1});
    auto* box = o->AddComponent<BoxCollider2D>();
    // Scale (2, 3) turns the unit box into half extents of 1 by 1.5, so (0.9, 1.4) is just inside
    // and (1.1, 0) just outside.
    EXPECT_TRUE(box->OverlapPoint({0.9f, 1.4f}));
    EXPECT_FALSE(box->OverlapPoint({1.1f, 0}));
    box->SetSize({2, 2});
    EXPECT_TRUE(box->OverlapPoint({1.9f, 2.9f}));
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);  // grows with the larger axis: 1.5
    circle->SetOffset({0, 10});
    // The offset is scaled too: the centre is at 10 * 3 = 30 and the top at 30 + 1.5 = 31.5.
    EXPECT_TRUE(circle->OverlapPoint({0, 31.4f}));
    o->transform().SetLocalScale({1, 1, 1});
    // A setter rebuilds the shape at once, but a new scale is picked up during the step.
    // Afterwards the circle's top is at 10.5.
    Steps(1);
    EXPECT_FALSE(circle->OverlapPoint({0, 31.4f}));
    EXPECT_TRUE(circle->OverlapPoint({0, 10.4f}));
}

TEST_F(PhysicsTest, PolygonKeepsItsPointsExactly) {
    Object* o = Make("line", {0, 0});
    auto* poly = o->AddComponent<PolygonCollider2D>();
    // An awkward outline on purpose: a repeated first point, a point in the middle of a straight
    // side, and two inward corners at (1, 0.5) and (0.5, 0.5).
    std::vector<Vec2> path = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 0.5f}, {0, 1}, {0.5f, 0.5f}};
    poly->SetPoints(path);
    // The points come back as given, duplicate included, however the shape is cut into convex
    // fixtures.
    EXPECT_EQ(poly->points(), path);
    EXPECT_GT(poly->fixtureCount(), 0);
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.25f}));
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});  // no area: no fixtures, but the points stay readable
    EXPECT_EQ(poly->fixtureCount(), 0);
    EXPECT_EQ(poly->pointCount(), 3);
    poly->SetPoints({{0, 0}});
    EXPECT_EQ(poly->fixtureCount(), 0);
}

TEST_F(PhysicsTest, EdgeColliderWithRadiusCatchesBodiesBothWays) {
    for (float radius : {0.0f, 0.1f}) {
        Object* edge = Make("edge", {0, 0});
        auto* e = edge->AddComponent<EdgeCollider2D>();
        e->SetPoints({{-3, 0}, {0, -0.5f}, {3, 0}});
        e->SetEdgeRadius(radius);
        Object* ball = Make("ball", {0, 2});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        ball->AddComponent<Rigidbody2D>();
        Steps(60);
        // Rest height is the low point plus both radii: -0.3 for the plain edge, -0.2 for the
        // thick one. The ball touches the two slopes rather than the corner, which lifts it by a
        // few thousandths, within the tolerance.
        EXPECT_NEAR(ball->transform().position().y, -0.5f + 0.2f + radius, 0.05f) << radius;
        world.DestroyImmediate(edge);
        world.DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, CapsuleStandsOnItsEndsAndLiesOnItsSide) {
    Ground();
    Object* standing = Make("standing", {0, 2});
    standing->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 1.5f});
    // Balanced on a round end the capsule could topple, and its height would then say nothing
    // about its shape.
    standing->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    Object* lying = Make("lying", {3, 2});
    auto* cap = lying->AddComponent<CapsuleCollider2D>();
    cap->SetSize({1.5f, 0.5f});
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    lying->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    Steps(80);
    // Each capsule rests at half its vertical size: 1.5 / 2 standing, 0.5 / 2 lying.
    EXPECT_NEAR(standing->transform().position().y, 0.75f, 0.03f);
    EXPECT_NEAR(lying->transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, DataFilesSetComponentsByName) {
    DataLoader loader(world, PV_TEST_DATA_DIR);
    LoadedScene scene;
    std::string error;
    // The text mixes the accepted forms: enums by name and by number, flags as a list of names to
    // be combined, and a material as a nested object. An assertion is used because the roots are
    // indexed right after.
    ASSERT_TRUE(loader.Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Bee", "position": [0, 3], "components": [
          {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "gravityScale": 0,
           "collisionDetection": "Continuous", "constraints": ["FreezeRotation", "FreezePositionX"],
           "centerOfMass": [0.1, 0], "material": {"friction": 0, "bounciness": 0.8}},
          {"type": "CapsuleCollider2D", "size": [0.1, 0.2], "direction": 1, "isTrigger": true},
          {"type": "TargetJoint2D", "maxForce": 50, "frequency": 2}]},
        {"name": "Line", "components": [
          {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [1, 1]]},
          {"type": "Rigidbody2D", "bodyType": 2}]}]})"),
                             "inline.json", scene, error))
        << error;
    // The scene owns its roots until they are moved into the world; the pointers kept here do not
    // own anything. Roots come in file order, Bee first.
    Object* bee = world.Adopt(std::move(scene.roots[0]));
    Object* line = world.Adopt(std::move(scene.roots[1]));
    auto* rb = bee->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints2D::FreezeRotation | RigidbodyConstraints2D::FreezePositionX);
    EXPECT_FLOAT_EQ(rb->centerOfMass().x, 0.1f);
    ASSERT_TRUE(rb->sharedMaterial());
    // The collider has no material of its own in the data, so its effective one is taken from the
    // body.
    EXPECT_FLOAT_EQ(bee->GetComponent<Collider2D>()->effectiveMaterial().bounciness, 0.8f);
    EXPECT_TRUE(bee->GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(bee->GetComponent<CapsuleCollider2D>()->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_FLOAT_EQ(bee->GetComponent<TargetJoint2D>()->maxForce(), 50);
    EXPECT_EQ(line->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(line->GetComponent<PolygonCollider2D>()->pointCount(), 3);
    // A copy made from the live object carries the same values.
    Object* copy = world.Instantiate(*bee);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 2);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider2D>()->direction(), CapsuleDirection2D::Horizontal);

    LoadedScene bad;
    // An unknown enum name must fail the whole build instead of falling back to a default.
    EXPECT_FALSE(loader.Build(nlohmann::json::parse(
                                  R"({"objects": [{"name": "x", "components": [
                                      {"type": "Rigidbody2D", "bodyType": "Floating"}]}]})"),
                              "bad.json", bad, error));
    // The message has to quote the bad value, so that whoever edits a data file can find it.
    EXPECT_NE(error.find("Floating"), std::string::npos) << error;
}

}  // namespace
}  // namespace pvtest
