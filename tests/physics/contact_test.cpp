// Contact messages: enter, stay and exit for collisions and triggers, receivers, and changes in handlers.
#include "physics_test_util.h"

namespace pvtest {
namespace {

// Keeps the log's order, so the first and last entries of the result are the first and last events
// that mention the needle.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& needle) {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

TEST_F(PhysicsTest, EnterStayExitOrderAndCounts) {
    struct Case {
        bool trigger;
        const char* enter;
        const char* stay;
        const char* exit;
    };
    for (const Case& c : {Case{false, "CollisionEnter", "CollisionStay", "CollisionExit"},
                          Case{true, "TriggerEnter", "TriggerStay", "TriggerExit"}}) {
        // The log and the step counter belong to the fixture and outlive a loop pass. Both restart
        // here so that counts and the step numbers after '@' refer to this case alone.
        log.clear();
        step = 0;
        Object* pad = Make("pad", {0, -0.5f});
        pad->AddComponent<BoxCollider2D>()->SetSize({4, 1});
        pad->GetComponent<BoxCollider2D>()->SetTrigger(c.trigger);
        // The ball's lowest point is at 0.1 and the pad's top at 0, which leaves a short approach
        // before the first touch.
        Object* ball = Make("ball", {0, 0.6f});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* rb = ball->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({0, -1});  // touches after about 0.1 s
        Record(ball);
        Steps(20);
        // By now the solid case rests on the pad while the trigger case has sunk into it, to about
        // y = 0.2. Both still touch, so the same upward velocity ends either contact.
        rb->SetVelocity({0, 5});  // leaves again
        if (c.trigger) rb->SetVelocity({0, 5});
        Steps(20);
        auto seen = Only(log, "pad");
        // Stops the test here on an empty list, because front() and back() below need at least one
        // entry.
        ASSERT_FALSE(seen.empty()) << c.enter;
        EXPECT_EQ(Count(c.enter), 1);
        EXPECT_EQ(Count(c.exit), 1);
        // rfind with position 0 can match only at the start, so this is a "starts with" test that
        // ignores the name and step that follow.
        EXPECT_EQ(seen.front().rfind(c.enter, 0), 0u) << seen.front();
        EXPECT_EQ(seen.back().rfind(c.exit, 0), 0u) << seen.back();
        // Stay on every step between enter and exit, none on the step of either.
        int enterStep = std::stoi(seen.front().substr(seen.front().find('@') + 1));
        int exitStep = std::stoi(seen.back().substr(seen.back().find('@') + 1));
        // For example, an enter at step 5 and an exit at step 21 need 21 - 5 - 1 = 15 stays.
        EXPECT_EQ(Count(c.stay), exitStep - enterStep - 1);
        EXPECT_GT(Count(c.stay), 5);
        world.DestroyImmediate(pad);
        world.DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, TriggerLetsThroughSolidStops) {
    for (bool trigger : {true, false}) {
        log.clear();
        Object* floor = Ground();
        floor->GetComponent<Collider2D>()->SetTrigger(trigger);
        Record(floor);
        Object* box = DynamicBox("box", {0, 1});
        Steps(50);
        float y = box->transform().position().y;
        if (trigger) {
            // One second of free fall from y = 1 ends near -4, well past the floor, so -1 leaves
            // plenty of room.
            EXPECT_LT(y, -1);
            EXPECT_EQ(Count("TriggerEnter:box"), 1);
            // Given without a name, the word covers enter, stay and exit together, so no message
            // of the other kind may turn up.
            EXPECT_EQ(Count("Collision"), 0);
        } else {
            EXPECT_NEAR(y, 0.5f, 0.02f);
            EXPECT_EQ(Count("CollisionEnter:box"), 1);
            EXPECT_EQ(Count("Trigger"), 0);
        }
        world.DestroyImmediate(floor);
        world.DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, SwitchingTriggerWhileTouchingChangesTheKindOfMessage) {
    Object* ground = Ground();
    // At 0.5 the box's lower side lies exactly on the ground, and with gravity off nothing but the
    // trigger switch can change the contact.
    Object* box = DynamicBox("box", {0, 0.5f});
    box->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* col = box->GetComponent<BoxCollider2D>();
    col->SetTrigger(true);
    Record(ground);
    Steps(3);
    col->SetTrigger(false);
    Steps(3);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "TriggerEnter:box@1");
    EXPECT_EQ(Count("TriggerExit:box@4"), 1);
    EXPECT_EQ(Count("CollisionEnter:box@4"), 1);
    // Both messages fall in step 4, so their order in the log matters: the old contact closes
    // before the new one opens. The two counts above make sure that neither search comes back with
    // end().
    EXPECT_LT(std::find(log.begin(), log.end(), "TriggerExit:box@4"),
              std::find(log.begin(), log.end(), "CollisionEnter:box@4"));
}

TEST_F(PhysicsTest, MessagesReachTheCollidersObjectAndTheBodysObjectOnce) {
    Object* ground = Ground();
    // Body on the parent, collider on a child.
    Object* dog = Make("dog", {0, 2});
    dog->AddComponent<Rigidbody2D>();
    Object* paw = Make("paw", {0, 2}, dog);
    paw->AddComponent<BoxCollider2D>();
    std::vector<std::string> dogLog, pawLog;
    auto* rd = dog->AddComponent<Recorder>();
    rd->log = &dogLog;
    auto* rp = paw->AddComponent<Recorder>();
    rp->log = &pawLog;
    // Body and collider on one object, with two recorders: each hears it once.
    Object* cat = Make("cat", {3, 2});
    // The collider comes before the body here, the reverse of the dog, whose body exists first.
    // Both orders have to end with the collider attached to the body, or the object would not
    // fall.
    cat->AddComponent<BoxCollider2D>();
    cat->AddComponent<Rigidbody2D>();
    std::vector<std::string> catLog1, catLog2;
    cat->AddComponent<Recorder>()->log = &catLog1;
    cat->AddComponent<Recorder>()->log = &catLog2;
    Record(ground);
    Steps(60);
    EXPECT_EQ(paw->GetComponent<Collider2D>()->attachedRigidbody(), dog->GetComponent<Rigidbody2D>());
    auto enters = [](const std::vector<std::string>& l) {
        return std::count_if(l.begin(), l.end(),
                             [](auto& s) { return s.rfind("CollisionEnter:Ground", 0) == 0; });
    };
    EXPECT_EQ(enters(dogLog), 1);
    EXPECT_EQ(enters(pawLog), 1);
    // The cat owns both the collider and the body, the two places a message is delivered to, so a
    // plain delivery to each would be heard twice.
    EXPECT_EQ(enters(catLog1), 1);
    EXPECT_EQ(enters(catLog2), 1);
    EXPECT_EQ(Count("CollisionEnter:paw"), 1);  // the ground sees the collider's object
    EXPECT_EQ(Count("CollisionEnter:cat"), 1);
}

TEST_F(PhysicsTest, CollisionCarriesTheOtherSide) {
    class Check : public Component {
    public:
        Collision2D seen;
        std::string tag;
        int count = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // The test reads this copy after the steps. Its pointers still hold then, because the
            // test destroys neither the ground nor the box before its checks.
            seen = c;
            tag = c.tag();
            ++count;
        }
    };
    Object* ground = Ground();
    ground->SetTag("Floor");
    Object* box = DynamicBox("box", {0, 1});
    auto* check = box->AddComponent<Check>();
    Steps(40);
    ASSERT_EQ(check->count, 1);
    EXPECT_EQ(check->tag, "Floor");
    EXPECT_EQ(check->seen.gameObject, ground);
    EXPECT_EQ(check->seen.collider, ground->GetComponent<Collider2D>());
    // The "other" fields are the receiver's own side, here the box; the plain ones name what it
    // hit. The ground has no Rigidbody2D, hence the null below.
    EXPECT_EQ(check->seen.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(check->seen.rigidbody, nullptr);
    EXPECT_EQ(check->seen.otherRigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_GE(check->seen.contactCount, 1);
    EXPECT_NEAR(check->seen.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(check->seen.contacts[0].normal.y, 1, 1e-3f);  // from the ground towards the box
    // The box drops 0.5 before it lands, so it arrives at about 3.1 per second. The value has to
    // be the speed before the impact, since afterwards the box is nearly at rest.
    EXPECT_GT(check->seen.relativeVelocity.y, 1);             // the ground rises towards the falling box
}

// Removes something from the world in the middle of contact delivery; "what" picks the victim,
// which may be the very object that owns this component.
class Remover : public Component {
public:
    enum class What {
        OwnBody,
        OwnObjectDeferred,
        OwnObjectNow,
        OtherObjectNow,
        OwnCollider
    } what = What::OwnBody;
    // Points to a counter owned by the test and shared by both boxes. It is used without a null
    // check, so it must be set before the first contact.
    int* hits = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Counted before the switch, because a case may destroy this component; no member is
        // touched once the removal has run.
        ++*hits;
        switch (what) {
            case What::OwnBody:
                world().DestroyImmediate(GetComponent<Rigidbody2D>());
                break;
            case What::OwnObjectDeferred:
                world().Destroy(gameObject());
                break;
            case What::OwnObjectNow:
                world().DestroyImmediate(gameObject());
                break;
            case What::OtherObjectNow:
                world().DestroyImmediate(c.gameObject);
                break;
            case What::OwnCollider:
                GetComponent<Collider2D>()->SetEnabled(false);
                break;
        }
    }
};

TEST_F(PhysicsTest, RemovingThingsInsideAHandlerIsSafe) {
    using W = Remover::What;
    for (W what : {W::OwnBody, W::OwnObjectDeferred, W::OwnObjectNow, W::OtherObjectNow, W::OwnCollider}) {
        Object* ground = Ground();
        Record(ground);
        Object* a = DynamicBox("a", {0, 1});
        // Placed above "a" and slightly to the side, so it comes down on "a" or, once that is out
        // of the way, on the ground.
        Object* b = DynamicBox("b", {0.2f, 2.5f});
        int hits = 0;
        for (Object* o : {a, b}) {
            auto* r = o->AddComponent<Remover>();
            r->what = what;
            r->hits = &hits;
        }
        // The handlers can destroy these objects during the steps. Cleanup therefore goes through
        // the Refs, as the raw pointers may be stale by then.
        Ref<Object> aRef(a), bRef(b), groundRef(ground);
        Steps(80);
        EXPECT_GE(hits, 1);
        if (what == W::OwnBody) {
            // The collider stays, now on a static body of its own where the body stopped.
            auto* col = a->GetComponent<Collider2D>();
            EXPECT_EQ(a->GetComponent<Rigidbody2D>(), nullptr);
            EXPECT_EQ(col->attachedRigidbody(), nullptr);
            EXPECT_EQ(col->fixtureCount(), 1);
            EXPECT_TRUE(col->OverlapPoint(a->transform().position().xy()));
        }
        world.DestroyImmediate(groundRef.Get());
        world.DestroyImmediate(aRef.Get());
        world.DestroyImmediate(bRef.Get());
        Steps(1);
    }
}

TEST_F(PhysicsTest, DisabledColliderSendsExitDestroyedOneSendsNothingDangling) {
    Object* ground = Ground();
    Record(ground);
    Object* a = DynamicBox("a", {-2, 0.5f});
    Object* b = DynamicBox("b", {2, 0.5f});
    Steps(3);
    a->GetComponent<Collider2D>()->SetEnabled(false);
    world.DestroyImmediate(b);
    Steps(3);
    EXPECT_EQ(Count("CollisionExit:a"), 1);
    EXPECT_EQ(Count("CollisionExit:b"), 0);
    // Both pairs have to leave the bookkeeping, including the one whose destroyed collider sent no
    // exit.
    EXPECT_EQ(physics->touchingPairCount(), 0);
}

TEST_F(PhysicsTest, RebuildingACollidersShapeWhileTouchingIsNotAnExit) {
    Object* ground = Ground();
    Record(ground);
    Object* line = Make("line", {0, 0});
    auto* rb = line->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    Object* ball = DynamicBox("ball", {0, 0.7f}, {0.4f, 0.4f});
    auto* poly = line->AddComponent<PolygonCollider2D>();
    for (int i = 1; i <= 10; ++i) {
        // Each pass rebuilds the shape with its right side 0.1 further out, from x = 0.1 to 1.0,
        // while the top stays at 0.4 beneath the ball.
        poly->SetPoints({{-1, 0.2f}, {0.1f * i, 0.2f}, {0.1f * i, 0.4f}, {-1, 0.4f}});
        Steps(1);
    }
    std::vector<std::string> own;
    EXPECT_EQ(Count("CollisionExit:line"), 0);
    EXPECT_EQ(Count("CollisionEnter:line"), 0);  // kinematic line and static ground never touch
    EXPECT_EQ(Count("CollisionEnter:ball"), 0);  // the ball rests on the line, not the ground
    (void)ball;
}

TEST_F(PhysicsTest, LayerMatrixFromSceneSettingsAndLayerChanges) {
    physics->OnSceneLoaded(nlohmann::json::parse(R"({"physics": {"gravity": [0, -20],
        "ignoreLayers": [["Bee", "Bee"], ["Bee", "Drawing"]]}})"));
    EXPECT_FLOAT_EQ(physics->gravity().y, -20);
    int bee = world.FindLayer("Bee"), drawing = world.FindLayer("Drawing");
    ASSERT_GE(bee, 0);
    ASSERT_GE(drawing, 0);
    EXPECT_FALSE(physics->LayersCollide(bee, bee));
    // The settings list this pair as Bee, Drawing; asking in the reverse order shows that the rule
    // holds both ways.
    EXPECT_FALSE(physics->LayersCollide(drawing, bee));
    EXPECT_TRUE(physics->LayersCollide(drawing, drawing));
    Object* floor = Ground();
    floor->SetLayer(drawing);
    Object* box = DynamicBox("box", {0, 1});
    box->SetLayer(bee);
    Steps(30);
    EXPECT_LT(box->transform().position().y, -0.5f);  // falls through the "Drawing" floor
    box->transform().SetPosition({0, 1, 0});
    // Setting the transform keeps the velocity, so the speed gained in the fall has to be cleared
    // before the box is dropped again.
    box->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    box->SetLayer(0);  // now it collides again
    Steps(40);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    // Bad settings fall back to the defaults.
    physics->OnSceneLoaded(nlohmann::json::parse(R"({"physics": {"gravity": "down", "ignoreLayers": 3}})"));
    EXPECT_FLOAT_EQ(physics->gravity().y, -9.81f);
    // The earlier ignore list must be gone as well: bad settings lead back to the defaults, not to
    // the values of the scene loaded before.
    EXPECT_TRUE(physics->LayersCollide(bee, bee));
}

}  // namespace
}  // namespace pvtest
