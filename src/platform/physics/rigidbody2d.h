// 2-D rigid body: a Box2D body that moves its object, with mass, drag, constraints and forces.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_material2d.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace pv {

class Collider2D;
class PhysicsModule;

// The body lives from OnEnable to OnDisable; every collider on this object or below it (up to the next
// body) becomes part of it. Values set while the body does not exist are kept and applied when it does.
//
// Data fields: "bodyType" (name or int, see physics_types.h), "mass" (default 1; the body weighs exactly
// this whatever its colliders, which only give the distribution), "gravityScale" (1), "drag" (0),
// "angularDrag" (0.05), "simulated" (true), "collisionDetection" ("Discrete"), "constraints" ("None"),
// "centerOfMass" (null = automatic, or [x, y] in the body's own coordinates), "material" (null or
// {"friction", "bounciness"}: shared by its colliders that have none), "velocity" ([x, y], initial).
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    float mass() const { return mass_; }
    void SetMass(float mass);  // clamped to 0.0001 .. 1e6
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const {
        return HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation);
    }

    // In the body's own coordinates; the automatic one follows the colliders until a point is set.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec2 worldCenterOfMass() const;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    // The simulated pose (the object's transform follows it after every step).
    Vec2 position() const;
    float rotation() const;  // degrees
    // Teleports body and object at once.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();

    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);

    // The colliders that are part of this body now.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* box2dBody() const { return body_; }

private:
    friend class PhysicsModule;
    friend class Collider2D;

    // Scene-set values.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CenterOfMass2D center_;
    std::optional<PhysicsMaterial2D> material_;
    Vec2 velocity_;
    float angularVelocity_ = 0;  // degrees per second

    // Runtime state, owned by the physics module.
    PhysicsModule* module_ = nullptr;
    b2Body* body_ = nullptr;
    int slot_ = -1;
    std::vector<Collider2D*> colliders_;
    Vec2 autoCenter_;             // centre from the colliders, for reading back
    uint64_t syncedVersion_ = 0;  // transform version the body last matched
    Vec2 writtenPos_;             // pose last written to the transform
    float writtenAngle_ = 0;
    Vec2 frozenPos_;
    uint64_t parentVersion_ = 0;  // cache of the parent's world transform for the write-back
    float parentInv_[6] = {1, 0, 0, 1, 0, 0};
    float parentRotation_ = 0;
};

}  // namespace pv
