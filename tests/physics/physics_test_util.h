// Shared fixture of the physics tests: a world with the physics module and a recorder of messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/fixed_joint2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"

namespace pvtest {

using namespace pv;

// Writes "Kind:other-object-name@step" for every message it receives.
class Recorder : public Component {
public:
    // Borrowed from the fixture; while it is null, messages are dropped.
    std::vector<std::string>* log = nullptr;
    // A pointer, so that each entry takes the count at the moment its message arrives; null is
    // written as step 0.
    int* step = nullptr;
    // A first touch of an object named Line in step 3 gives "CollisionEnter:Line@3". With a log
    // set, the other object must not be null.
    void Note(const char* kind, const Object* other) {
        if (log)
            log->push_back(std::string(kind) + ":" + other->name + "@" + std::to_string(step ? *step : 0));
    }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", c.gameObject); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.gameObject); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.gameObject); }
    void OnTriggerEnter2D(Collider2D& c) override { Note("TriggerEnter", c.gameObject()); }
    void OnTriggerStay2D(Collider2D& c) override { Note("TriggerStay", c.gameObject()); }
    void OnTriggerExit2D(Collider2D& c) override { Note("TriggerExit", c.gameObject()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The module must be installed before its pointer is fetched. The test framework makes a new
    // fixture for each test, so world, log and step count start fresh.
    PhysicsTest() {
        RegisterPhysicsTypes(world.types());
        InstallPhysics(world, PlatformConfig{});
        physics = world.GetModule<PhysicsModule>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step runs, so messages of the first step carry @1.
            ++step;
            world.Step(0.02);
        }
    }
    Object* Make(const char* name, Vec2 at, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent);
        // Set after parenting and taken as a world position, so a child's place does not depend on
        // where its parent is.
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }
    // A static floor whose top is at y = 0.
    Object* Ground(float halfWidth = 20) {
        Object* g = Make("Ground", {0, -0.5f});
        g->AddComponent<BoxCollider2D>()->SetSize({2 * halfWidth, 1});
        return g;
    }
    Object* DynamicBox(const char* name, Vec2 at, Vec2 size = {1, 1}) {
        Object* o = Make(name, at);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        o->AddComponent<Rigidbody2D>();
        return o;
    }
    Recorder* Record(Object* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->step = &step;
        return r;
    }
    // Matches from the start of an entry: "CollisionEnter" counts them for any object,
    // "CollisionEnter:Line" for names that begin with Line.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : log)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }

    World world;
    // Owned by the world, valid as long as it is.
    PhysicsModule* physics = nullptr;
    std::vector<std::string> log;
    // Runs on across calls of Steps; clearing the log does not reset it.
    int step = 0;
};

}  // namespace pvtest
