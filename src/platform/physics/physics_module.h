// The physics module: one Box2D world per game world, stepped after every FixedUpdate pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"

class b2Body;
class b2World;

namespace pv {

// Each fixed step: moved transforms are pushed into Box2D, Box2D steps (8 velocity, 3 position
// iterations), frozen axes are put back, bodies write their poses to their transforms, and then the contact
// messages of the step are delivered (never from inside Box2D, so handlers may add and remove anything).
//
// Scene settings (key "physics" of the scene file's settings):
//   {"gravity": [0, -9.81], "ignoreLayers": [["Bee", "Bee"], ["Drawing", "UI"]]}
// "ignoreLayers" lists pairs of named layers whose colliders do not touch; every other pair does.
class PhysicsModule : public WorldModule {
public:
    explicit PhysicsModule(World& world);
    ~PhysicsModule() override;

    void OnFixedStep(float dt) override;
    void OnSceneLoaded(const nlohmann::json& settings) override;

    World& world() const { return world_; }
    b2World& box2d() const;
    // A static body at the origin that joints use for "the world".
    b2Body* groundBody() const { return ground_; }

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    // Layers 0..31; out-of-range layers are ignored.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Pushes transforms changed since the last step into Box2D (queries do this first).
    void SyncTransforms();

    // Colliders of enabled objects on the layers of `layerMask` (bit per layer) containing the point, or
    // overlapping the circle; triggers included, each collider once, in Box2D's query order.
    Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    void OverlapPointAll(Vec2 point, int layerMask, std::vector<Collider2D*>& out);
    void OverlapCircleAll(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out);

    // Counters for tests and benchmarks.
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int touchingPairCount() const;

    // ---- used by the components
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ForgetCollider(Collider2D* c);  // the collider is being destroyed: drop its contact records
    void RebuildCollider(Collider2D* c);
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    void BuildJoint(Joint2D* j);
    bool locked() const;

private:
    struct Impl;
    friend struct Impl;

    Rigidbody2D* FindAttachTarget(Object* o) const;
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void DropJointsOf(b2Body* body);
    void RetryJoints();
    void RefilterAll();
    void EnforceFrozenAxes();
    void WriteBack();
    void Dispatch();

    World& world_;
    std::unique_ptr<Impl> impl_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;  // parents before children, so write-back composes correctly
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Rigidbody2D*> frozen_;  // scratch: bodies with frozen axes this step
    uint32_t collide_[32];
};

// Free query functions on a world (empty results when it has no physics module).
Collider2D* OverlapPoint(World& world, Vec2 point, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapCircleAll(World& world, Vec2 center, float radius,
                                          int layerMask = kAllLayers);
// The mask of the named layers (names not known to the world are skipped).
int LayerMaskOf(World& world, std::initializer_list<std::string_view> layerNames);
int LayerMaskOf(World& world, const std::vector<std::string>& layerNames);

}  // namespace pv
