// 2-D collider base: fixtures on the nearest body at or above its object, trigger flag, offset, material.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/decompose.h"
#include "platform/physics/physics_material2d.h"

class b2Body;
class b2Contact;
class b2Fixture;

namespace pv {

class PhysicsModule;
class Rigidbody2D;

// A 2-D affine map (x' = a x + b y + tx, y' = c x + d y + ty): collider space to body space.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // How much lengths grow at most, for radii.
    float MaxScale() const;
    bool operator==(const Affine2&) const = default;
};

// Fixtures are made in OnEnable and dropped in OnDisable. A collider whose object has no body at or above it
// gets a static body of its own at its object's transform. Its layer is its object's layer.
//
// Data fields: "isTrigger" (false), "offset" ([x, y], in the object's coordinates), "material" (null or
// {"friction", "bounciness"}; null takes the body's material, else friction 0.4 and bounciness 0).
class Collider2D : public Component {
public:
    Collider2D() = default;
    ~Collider2D() override;

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
    PhysicsMaterial2D effectiveMaterial() const;

    // The body this collider is part of; null when it has its own static body (or none yet).
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    int layer() const;

    // Whether the world point lies inside any of its fixtures (false while it has none).
    bool OverlapPoint(Vec2 worldPoint) const;
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    int fixtureCount() const { return static_cast<int>(fixtures_.size()); }

protected:
    // Emits the shapes in body space through AddPolygon / AddCircle / AddEdge.
    virtual void BuildShapes(const Affine2& toBody) = 0;
    // The fixture made, or null when the piece was skipped.
    b2Fixture* AddPolygon(const ConvexPiece& piece);
    void AddCircle(Vec2 center, float radius);
    void AddEdge(Vec2 a, Vec2 b);
    // The shape changed: rebuild the fixtures now (or at the next step while Box2D is busy).
    void ShapeChanged();

    // In-place edits, for a collider that can tell which of its fixtures survive a shape change: only
    // while CanEditFixtures(), DropFixtures, then Add* for the new shapes, then FinishFixtureEdit. Fixtures
    // left alone keep their contacts and broadphase proxies; the mass is recounted once, at the end.
    bool CanEditFixtures() const;
    // The collider-to-body map the fixtures were built with.
    const Affine2& builtMap() const { return builtMap_; }
    // Whether the fixture has what a fixture made now would get (trigger, material, filter, density).
    bool FixtureIsCurrent(b2Fixture* f) const;
    // Destroys the fixtures whose flag in `drop` (parallel to fixtures()) is set; the others keep their
    // order.
    void DropFixtures(const std::vector<char>& drop);
    void FinishFixtureEdit();

private:
    friend class PhysicsModule;
    friend class Rigidbody2D;

    void ApplyMaterial();
    bool ColliderOwns(b2Contact* c) const;
    void WakeTouchingBodies() const;

    bool isTrigger_ = false;
    Vec2 offset_;
    std::optional<PhysicsMaterial2D> material_;

    PhysicsModule* module_ = nullptr;
    int slot_ = -1;
    b2Body* body_ = nullptr;     // where the fixtures live
    b2Body* ownBody_ = nullptr;  // the static body made for a collider without a rigid body
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t syncedVersion_ = 0;  // transform version the fixtures match
    Affine2 builtMap_;
    int cachedLayer_ = 0;
    bool dirty_ = false;
};

}  // namespace pv
