// Collider2D: registration with the physics module, fixture creation, trigger and material changes.
#include "platform/physics/collider2d.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics_module.h"

namespace pv {

float Affine2::MaxScale() const {
    return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d));
}

Collider2D::~Collider2D() = default;

void Collider2D::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
    f("offset", offset_);
    f("material", material_);
}

void Collider2D::OnEnable() {
    auto* module = world().GetModule<PhysicsModule>();
    if (!module) {
        LogWarn(Format("'{}': a collider needs the physics module", gameObject()->Path()));
        return;
    }
    if (!IsFinite(offset_)) offset_ = {};
    module->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (module_) module_->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    if (auto* module = HasWorld() ? world().GetModule<PhysicsModule>() : nullptr)
        module->ForgetCollider(this);
}

int Collider2D::layer() const {
    return gameObject()->layer();
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger != isTrigger_) WakeTouchingBodies();
    isTrigger_ = trigger;
    for (auto* f : fixtures_)
        f->SetSensor(trigger);
}

// A body asleep on this collider would otherwise hang in the air once it turns passable or goes away.
void Collider2D::WakeTouchingBodies() const {
    if (!body_) return;
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching() && ColliderOwns(e->contact)) e->other->SetAwake(true);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!IsFinite(offset) || offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
    material_ = material;
    ApplyMaterial();
}

PhysicsMaterial2D Collider2D::effectiveMaterial() const {
    PhysicsMaterial2D m;
    if (material_)
        m = *material_;
    else if (rigidbody_ && rigidbody_->sharedMaterial())
        m = *rigidbody_->sharedMaterial();
    m.friction = std::isfinite(m.friction) ? std::max(m.friction, 0.0f) : 0.4f;
    m.bounciness = std::isfinite(m.bounciness) ? std::clamp(m.bounciness, 0.0f, 1.0f) : 0.0f;
    return m;
}

void Collider2D::ApplyMaterial() {
    PhysicsMaterial2D m = effectiveMaterial();
    for (auto* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    // Box2D mixes the values into each contact when it is made; refresh the ones that exist.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (ColliderOwns(c)) {
                c->ResetFriction();
                c->ResetRestitution();
            }
        }
}

bool Collider2D::ColliderOwns(b2Contact* c) const {
    auto mine = [&](b2Fixture* f) {
        return reinterpret_cast<const Collider2D*>(f->GetUserData().pointer) == this;
    };
    return mine(c->GetFixtureA()) || mine(c->GetFixtureB());
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!IsFinite(worldPoint)) return false;
    for (auto* f : fixtures_)
        if (f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
    return false;
}

void Collider2D::ShapeChanged() {
    if (module_) module_->RebuildCollider(this);
}

bool Collider2D::CanEditFixtures() const {
    return module_ && body_ && !dirty_ && !module_->locked();
}

bool Collider2D::FixtureIsCurrent(b2Fixture* f) const {
    PhysicsMaterial2D m = effectiveMaterial();
    // The module gives the fixtures of a body's colliders density 1 once they exist, all others 0.
    float density = rigidbody_ ? 1.0f : 0.0f;
    const b2Filter& filter = f->GetFilterData();
    const b2Filter fresh;
    return f->IsSensor() == isTrigger_ && f->GetFriction() == m.friction &&
           f->GetRestitution() == m.bounciness && f->GetDensity() == density &&
           filter.categoryBits == fresh.categoryBits && filter.maskBits == fresh.maskBits &&
           filter.groupIndex == fresh.groupIndex &&
           reinterpret_cast<const Collider2D*>(f->GetUserData().pointer) == this;
}

void Collider2D::DropFixtures(const std::vector<char>& drop) {
    if (!CanEditFixtures() || drop.size() != fixtures_.size()) return;
    // Box2D recounts a dynamic body's mass after every removal; at density zero its fixtures cost nothing
    // there, and FinishFixtureEdit puts the densities back.
    if (body_->GetType() == b2_dynamicBody)
        for (auto* f : fixtures_)
            f->SetDensity(0.0f);
    // Newest first: Box2D lists a body's fixtures newest-first, so each removal finds its fixture early.
    for (size_t i = fixtures_.size(); i-- > 0;)
        if (drop[i]) body_->DestroyFixture(fixtures_[i]);
    size_t kept = 0;
    for (size_t i = 0; i < fixtures_.size(); ++i)
        if (!drop[i]) fixtures_[kept++] = fixtures_[i];
    fixtures_.resize(kept);
}

void Collider2D::FinishFixtureEdit() {
    if (!rigidbody_ || !module_ || module_->locked()) return;
    for (auto* f : fixtures_)
        f->SetDensity(1.0f);
    module_->ApplyMass(rigidbody_);
}

namespace {
b2FixtureDef BaseDef(const Collider2D& c, const b2Shape* shape) {
    PhysicsMaterial2D m = c.effectiveMaterial();
    b2FixtureDef def;
    def.shape = shape;
    def.friction = m.friction;
    def.restitution = m.bounciness;
    def.density = 0.0f;  // set to 1 once all fixtures exist, so Box2D recounts the mass only once
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}
}  // namespace

b2Fixture* Collider2D::AddPolygon(const ConvexPiece& piece) {
    if (!body_ || piece.count < 3 || piece.count > kMaxPieceVertices) return nullptr;
    b2Vec2 v[kMaxPieceVertices];
    for (int i = 0; i < piece.count; ++i)
        v[i].Set(piece.points[i].x, piece.points[i].y);
    b2PolygonShape shape;
    shape.Set(v, piece.count);
    b2FixtureDef def = BaseDef(*this, &shape);
    b2Fixture* f = body_->CreateFixture(&def);
    fixtures_.push_back(f);
    return f;
}

void Collider2D::AddCircle(Vec2 center, float radius) {
    // Below half a linear slop a circle has no useful contact and risks zero-length normals.
    if (!body_ || !IsFinite(center) || !std::isfinite(radius) || radius < 0.0025f) return;
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    b2FixtureDef def = BaseDef(*this, &shape);
    fixtures_.push_back(body_->CreateFixture(&def));
}

void Collider2D::AddEdge(Vec2 a, Vec2 b) {
    if (!body_ || !IsFinite(a) || !IsFinite(b) || (b - a).SqrLength() < 0.005f * 0.005f) return;
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    b2FixtureDef def = BaseDef(*this, &shape);
    fixtures_.push_back(body_->CreateFixture(&def));
}

}  // namespace pv
