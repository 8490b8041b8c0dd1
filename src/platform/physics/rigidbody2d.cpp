// Rigidbody2D: its values, kept while it has no Box2D body and applied at once while it has one.
#include "platform/physics/rigidbody2d.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics_module.h"

namespace pv {

namespace {
// Keeps a rigid body's settings in members and mirrors them to a Box2D body while one exists.
// OnEnable cleans the values and hands the component to the physics module; OnDisable saves the
// velocities and takes it out again. In between, setters store first and then update the body,
// while getters for motion prefer the body's live state. Angles are in degrees here and in radians
// in Box2D. Non-finite input to the numeric setters is ignored.
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
// Guards the changes Box2D forbids while it is stepping, such as type, mass data and enabled
// state. When this is false the setter has only stored its value.
bool Usable(PhysicsModule* m, b2Body* b) {
    return m && b && !m->locked();
}
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::Fields(FieldVisitor& f) {
    f("bodyType", bodyType_);
    f("mass", mass_);
    f("gravityScale", gravityScale_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("simulated", simulated_);
    f("collisionDetection", detection_);
    f("constraints", constraints_);
    f("centerOfMass", center_);
    f("material", material_);
    f("velocity", velocity_);
}

void Rigidbody2D::OnEnable() {
    auto* module = world().GetModule<PhysicsModule>();
    if (!module) {
        LogWarn(Format("'{}': a rigid body needs the physics module", gameObject()->Path()));
        return;
    }
    // Values from data files are cleaned the same way as values set in code.
    mass_ = std::isfinite(mass_) ? std::clamp(mass_, 1e-4f, 1e6f) : 1.0f;
    // From here on a non-finite value falls back to a default, while a negative drag is raised to
    // 0.
    if (!std::isfinite(gravityScale_)) gravityScale_ = 1;
    drag_ = std::isfinite(drag_) ? std::max(drag_, 0.0f) : 0.0f;
    angularDrag_ = std::isfinite(angularDrag_) ? std::max(angularDrag_, 0.0f) : 0.05f;
    if (!IsFinite(velocity_)) velocity_ = {};
    if (!std::isfinite(angularVelocity_)) angularVelocity_ = 0;
    // Comes last, so that the module only ever receives the cleaned values.
    module->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (!module_) return;
    // Read before RemoveBody, while the body can still be asked. Afterwards velocity() and
    // angularVelocity() answer from these copies.
    if (body_) {
        b2Vec2 v = body_->GetLinearVelocity();
        velocity_ = {v.x, v.y};
        angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    }
    module_->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Rejects values cast from integers outside the enumeration before they are stored.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2) return;
    bodyType_ = type;
    if (!Usable(module_, body_)) return;
    body_->SetType(ToB2Type(type));
    // Box2D recomputes mass from the fixtures when the type changes, so the configured mass has to
    // be applied again.
    module_->ApplyMass(this);
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    // Keeps the mass positive and bounded: 0 becomes 0.0001.
    mass_ = std::clamp(mass, 1e-4f, 1e6f);
    if (Usable(module_, body_)) module_->ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    // A negative drag would speed the body up, so it becomes 0.
    drag_ = std::max(drag, 0.0f);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (Usable(module_, body_)) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    detection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    // Keeps only the three known bits, so 13 is stored as 5.
    constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints) & 7);
    if (!Usable(module_, body_)) return;
    // Changing fixed rotation makes Box2D reset the mass data, so this is done only on a real
    // change and is followed by ApplyMass.
    if (body_->IsFixedRotation() != freezeRotation()) {
        body_->SetFixedRotation(freezeRotation());
        module_->ApplyMass(this);
    }
    // Stops motion already under way on a frozen axis: with X frozen, (3, 4) becomes (0, 4).
    b2Vec2 v = body_->GetLinearVelocity();
    if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    body_->SetLinearVelocity(v);
}

// A set point wins, then the centre Box2D holds for the body, then the stored automatic one when
// there is no body.
Vec2 Rigidbody2D::centerOfMass() const {
    if (center_.custom) return center_.point;
    if (body_) {
        b2Vec2 c = body_->GetLocalCenter();
        return {c.x, c.y};
    }
    return autoCenter_;
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!IsFinite(local)) return;
    center_.custom = true;
    center_.point = local;
    if (Usable(module_, body_)) module_->ApplyMass(this);
}

void Rigidbody2D::ResetCenterOfMass() {
    // Clears the custom flag along with the point, so the centre is automatic again.
    center_ = {};
    if (Usable(module_, body_)) module_->ApplyMass(this);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (body_) {
        b2Vec2 c = body_->GetWorldCenter();
        return {c.x, c.y};
    }
    return transform().TransformPoint(centerOfMass());
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!IsFinite(v)) return;
    // Frozen axes are zeroed before storing, so the member and the body receive the same velocity.
    if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    // Box2D takes radians per second: 180 degrees per second is passed as about 3.14.
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!IsFinite(p)) return;
    // The 2D move keeps the object's depth.
    Vec3 cur = transform().position();
    transform().SetPosition({p.x, p.y, cur.z});
    // The transform is written first and then pushed into Box2D, so position() need not wait for
    // the next step to see the move.
    if (module_) module_->SyncTransforms();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    transform().SetRotation(degrees);
    if (module_) module_->SyncTransforms();
}

// Without a body the call is dropped, not queued. An impulse changes velocity at once, by 4 / 2 =
// 2 for impulse 4 on mass 2, whereas a force acts over the next step. The true argument wakes a
// sleeping body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !IsFinite(force)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(B2(force), true);
    else
        body_->ApplyForceToCenter(B2(force), true);
}

// A point away from the centre of mass also turns the body, unless its rotation is fixed.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_ || !IsFinite(force) || !IsFinite(worldPoint)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
    else
        body_->ApplyForce(B2(force), B2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
    // Without a body this reports false.
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
    // Stored before the loop, so a collider that reads the body's material while applying its own
    // sees the new one.
    material_ = material;
    for (Collider2D* c : colliders_)
        c->ApplyMaterial();
}

}  // namespace pv
