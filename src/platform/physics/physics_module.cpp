// Physics module: the Box2D world, transform sync, attachment of colliders, joints and contact messages.
#include "platform/physics/physics_module.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <box2d/box2d.h>

#include "platform/core/log.h"
#include "platform/physics/geometry.h"
#include "platform/physics/target_joint2d.h"

namespace pv {

namespace {

// Keeps a Box2D world in step with the scene's transforms and turns its contacts into component
// messages. A fixed step pushes transform changes into bodies and fixtures, retries unfinished
// joints, steps the world, writes moved bodies back, then delivers messages. The contact callbacks
// just record into a list of pairs, since the world may be locked while they run; delivery
// compares that list with the previous delivery. Attachments and rebuilds asked for while the
// world is locked are marked dirty for a later sync. Overlap queries sync first, so they see moves
// made since the last step.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Names two colliders regardless of the order Box2D reports them in, provided the key comes from
// MakeKey, which puts the lower address first.
struct PairKey {
    Collider2D* a;
    Collider2D* b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
        // Multiplying one address before the xor spreads the keys; with a plain xor, evenly spaced
        // objects would often share a hash.
        return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ y);
    }
};
PairKey MakeKey(Collider2D* a, Collider2D* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// Two colliders touching through one or more fixture contacts. Messages compare the state at the previous
// delivery with the state now, so fixtures rebuilt between steps do not read as an exit and an enter.
struct Pair {
    // a and b keep the order of the first recorded contact, not the sorted order of the key. Code
    // that reads a contact of the pair has to check whether its fixtures come the other way round.
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::vector<b2Contact*> contacts;
    bool wasTouching = false;
    bool wasTrigger = false;
    bool began = false;  // touched at some moment since the last delivery
    // Marks a pair for removal at a moment when erasing it would shift entries that are still
    // being walked.
    bool dead = false;
    Vec2 impactVelocityA, impactVelocityB;  // as the first contact began, before Box2D resolved it
};

// What a collider's shape map depended on when it was last found equal to the built one, for a collider on
// its body's own object. While the parent chain is untouched, every ancestor scales uniformly and the
// object's scale stays, the map to the body frame is that scale alone: moving or turning the body (game code
// does it every step) leaves the shapes as built, so the map need not be recomputed.
struct ShapeInputs {
    bool valid = false;
    Rigidbody2D* body = nullptr;
    const Transform* parent = nullptr;
    // Stays 0 when there is no parent; ShapesStillFit then skips the version test.
    uint64_t parentVersion = 0;
    Vec3 localScale;
};

enum class MessageKind { Enter, Stay, Exit };

// A snapshot of one change, filled in before component code runs. Handlers may destroy fixtures,
// contacts or bodies, so delivery reads velocities and points from here and not from Box2D.
struct Message {
    MessageKind kind;
    bool trigger;
    Collider2D* a;
    Collider2D* b;
    Rigidbody2D* bodyA;
    Rigidbody2D* bodyB;
    Vec2 velocityA, velocityB;
    int pointCount = 0;
    Vec2 points[2];
    float separations[2] = {0, 0};
    Vec2 normal;  // from a towards b
};

}  // namespace

// Owns the world and is its listener and filter at once. The world holds raw pointers to this
// object, so it has to stay at one address for as long as the world uses it.
struct PhysicsModule::Impl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
    explicit Impl(PhysicsModule& m) : module(m), world(b2Vec2(0.0f, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
    }

    // ---- Box2D callbacks: record only.
    void BeginContact(b2Contact* contact) override {
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        PairKey key = MakeKey(ca, cb);
        auto it = index.find(key);
        int at;
        if (it == index.end()) {
            at = static_cast<int>(pairs.size());
            Pair p;
            p.a = ca;
            p.b = cb;
            pairs.push_back(std::move(p));
            index.emplace(key, at);
        } else {
            at = it->second;
        }
        Pair& p = pairs[at];
        // A new touch starts when the pair has no contacts. Further contacts of the same touch
        // leave the velocities alone, because the solver may already have changed them by then.
        if (p.contacts.empty()) {
            b2Body* ba = contact->GetFixtureA()->GetBody();
            b2Body* bb = contact->GetFixtureB()->GetBody();
            // The pair may have been created by a contact that listed the colliders in the other
            // order.
            if (p.a != ca) std::swap(ba, bb);
            p.impactVelocityA = {ba->GetLinearVelocity().x, ba->GetLinearVelocity().y};
            p.impactVelocityB = {bb->GetLinearVelocity().x, bb->GetLinearVelocity().y};
        }
        p.contacts.push_back(contact);
        p.began = true;
    }
    // An emptied pair stays in the list until Dispatch. Fixtures destroyed and rebuilt before then
    // can fill it again, and the touch reads as unbroken.
    void EndContact(b2Contact* contact) override {
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb) return;
        auto it = index.find(MakeKey(ca, cb));
        if (it == index.end()) return;
        auto& list = pairs[it->second].contacts;
        auto c = std::find(list.begin(), list.end(), contact);
        // The order of the remaining contacts does not matter, so the last one fills the gap.
        if (c != list.end()) {
            *c = list.back();
            list.pop_back();
        }
    }
    // Replaces Box2D's own category and mask filtering with the layer table. It reads the cached
    // layer, so a changed layer takes effect once SyncTransforms has copied it and refiltered the
    // fixtures.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return true;
        return module.LayersCollide(ca->cachedLayer_, cb->cachedLayer_);
    }
    // Box2D calls this for a joint it destroys along with a body, not for one passed to
    // DestroyJoint. The pointer has to go at once, and dirty_ lets RetryJoints build the joint
    // again.
    void SayGoodbye(b2Joint* joint) override {
        auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
        if (j && j->joint_ == joint) {
            j->joint_ = nullptr;
            j->dirty_ = true;
        }
    }
    // Reached when a body is destroyed with fixtures still on it. DetachCollider empties fixtures_
    // before it destroys a collider's own body, so in that case there is nothing left to find.
    void SayGoodbye(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c) return;
        auto it = std::find(c->fixtures_.begin(), c->fixtures_.end(), fixture);
        if (it != c->fixtures_.end()) c->fixtures_.erase(it);
    }

    // Fills the gap with the last pair and repoints that pair's index entry. Removing slot 1 of 4
    // moves the pair from slot 3 to slot 1. Callers walk from the end down, so the pair that moves
    // has already been visited. The key is erased first, while the colliders of the removed pair
    // can still be read.
    void RemovePairAt(int at) {
        index.erase(MakeKey(pairs[at].a, pairs[at].b));
        int last = static_cast<int>(pairs.size()) - 1;
        if (at != last) {
            pairs[at] = std::move(pairs[last]);
            index[MakeKey(pairs[at].a, pairs[at].b)] = at;
        }
        pairs.pop_back();
    }

    // A collider that is not registered has slot_ -1 and gets null, which the callers treat as
    // nothing remembered.
    ShapeInputs* InputsOf(Collider2D* c) {
        int at = c->slot_;
        return at >= 0 && at < static_cast<int>(shapeInputs.size()) ? &shapeInputs[at] : nullptr;
    }
    void ForgetInputs(Collider2D* c) {
        if (ShapeInputs* in = InputsOf(c)) in->valid = false;
    }
    // Call this only when the built shapes are known to match the current transform. The entry
    // stays invalid if the body sits on another object, or if an ancestor scales x and y
    // differently, because turning the object would then skew its shape and the scale alone would
    // no longer describe the map.
    void RememberInputs(Collider2D* c) {
        ShapeInputs* in = InputsOf(c);
        if (!in) return;
        in->valid = false;
        Rigidbody2D* rb = c->rigidbody_;
        if (!rb || rb->gameObject() != c->gameObject()) return;
        const Transform& t = c->transform();
        for (const Transform* a = t.parent(); a; a = a->parent())
            if (a->localScale().x != a->localScale().y) return;
        in->valid = true;
        in->body = rb;
        in->parent = t.parent();
        in->parentVersion = in->parent ? in->parent->Version() : 0;
        in->localScale = t.localScale();
    }
    // True when only the position or rotation of the collider's (and its body's) object changed since the
    // inputs were remembered.
    bool ShapesStillFit(Collider2D* c) {
        ShapeInputs* in = InputsOf(c);
        if (!in || !in->valid || in->body != c->rigidbody_) return false;
        const Transform& t = c->transform();
        // The parent is compared by version but the object itself by its scale, since its own
        // version also changes on the plain moves this test is meant to let through.
        if (t.parent() != in->parent || (in->parent && in->parent->Version() != in->parentVersion))
            return false;
        return t.localScale() == in->localScale;
    }

    PhysicsModule& module;
    b2World world;
    // Runs parallel to the module's colliders_: AddCollider grows both and RemoveCollider moves
    // the same entry in both, so one slot_ serves for the two lists.
    std::vector<ShapeInputs> shapeInputs;  // by collider slot
    std::vector<Pair> pairs;
    std::unordered_map<PairKey, int, PairKeyHash> index;
    std::vector<Message> messages;
    std::vector<Component*> receivers;
    // While true, ForgetCollider marks pairs dead instead of removing them, and Dispatch clears
    // them out at the end.
    bool dispatching = false;
};

// ---- setup

PhysicsModule::PhysicsModule(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    // With all bits set, each of the 32 layers collides with every layer.
    for (auto& row : collide_)
        row = 0xFFFFFFFFu;
    // The ground body is static, sits at the origin and is created without fixtures, so nothing
    // collides with it.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = impl_->world.CreateBody(&def);
}

PhysicsModule::~PhysicsModule() {
    // Components still registered (only when the module goes before the objects) must not reach back.
    for (auto* rb : bodies_) {
        rb->module_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (auto* c : colliders_) {
        c->module_ = nullptr;
        c->body_ = c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->fixtures_.clear();
    }
    for (auto* j : joints_) {
        j->module_ = nullptr;
        j->joint_ = nullptr;
    }
    // Impl and its world go after this body has run. Clearing the listeners keeps the teardown
    // from calling back into components that were just cut loose.
    impl_->world.SetDestructionListener(nullptr);
    impl_->world.SetContactListener(nullptr);
}

b2World& PhysicsModule::box2d() const {
    return impl_->world;
}
bool PhysicsModule::locked() const {
    return impl_->world.IsLocked();
}

Vec2 PhysicsModule::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsModule::SetGravity(Vec2 g) {
    // A NaN or infinite gravity would spread into the velocity and position of the bodies it acts
    // on, so the old value stays.
    if (!IsFinite(g)) {
        LogWarn("physics: ignoring a gravity that is not a finite vector");
        return;
    }
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

// The table is kept symmetric, so LayersCollide needs to read just one bit. Turning off layers 2
// and 5 clears bit 5 of row 2 and bit 2 of row 5. Layers outside 0 to 31 are ignored, as they have
// no row or bit.
void PhysicsModule::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    } else {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    }
    RefilterAll();
}

// A layer outside the table collides with everything, since no rule can be stored for it.
bool PhysicsModule::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (collide_[a] >> b) & 1u;
}

// Box2D asks its filter when it creates a contact or when a fixture is flagged. Without the flag,
// contacts that already exist would go on under the old rule.
void PhysicsModule::RefilterAll() {
    if (locked()) return;
    for (auto* c : colliders_)
        for (auto* f : c->fixtures_)
            f->Refilter();
}

void PhysicsModule::OnSceneLoaded(const nlohmann::json& settings) {
    // Starts from the defaults, so nothing from a previous scene's settings carries over. Gravity
    // and the layer pairs are then read independently, and a bad entry in one does not stop the
    // other.
    Vec2 gravity{0, -9.81f};
    for (auto& row : collide_)
        row = 0xFFFFFFFFu;
    auto it = settings.is_object() ? settings.find("physics") : settings.end();
    if (settings.is_object() && it != settings.end() && it->is_object()) {
        const auto& physics = *it;
        if (auto g = physics.find("gravity"); g != physics.end()) {
            if (g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number()) {
                Vec2 v{(*g)[0].get<float>(), (*g)[1].get<float>()};
                // A vector that is not finite leaves the default gravity in place, without a
                // warning.
                if (IsFinite(v)) gravity = v;
            } else {
                LogWarn("physics settings: \"gravity\" must be [x, y]; using (0, -9.81)");
            }
        }
        if (auto ig = physics.find("ignoreLayers"); ig != physics.end()) {
            if (!ig->is_array()) {
                LogWarn("physics settings: \"ignoreLayers\" must be a list of [layer, layer] pairs");
            } else {
                for (const auto& pair : *ig) {
                    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                        !pair[1].is_string()) {
                        LogWarn(
                            "physics settings: skipping an \"ignoreLayers\" entry that is not two layer "
                            "names");
                        continue;
                    }
                    int a = world_.LayerFromName(pair[0].get<std::string>());
                    int b = world_.LayerFromName(pair[1].get<std::string>());
                    // A negative layer can be neither an index nor a shift count, so the pair has
                    // to be dropped before the table is touched.
                    if (a < 0 || b < 0) {
                        LogWarn("physics settings: no room for another layer name; pair skipped");
                        continue;
                    }
                    collide_[a] &= ~(1u << b);
                    collide_[b] &= ~(1u << a);
                }
            }
        }
    }
    // Runs even when the scene has no physics section, so that the defaults replace whatever was
    // set before.
    impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
    RefilterAll();
}

// ---- bodies

void PhysicsModule::AddBody(Rigidbody2D* rb) {
    if (rb->module_) return;
    Transform& t = rb->transform();
    Pose pose = WorldPose(t);
    b2BodyDef def;
    def.type = ToB2Type(rb->bodyType_);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angleDegrees * kDeg2Rad;
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.bullet = rb->detection_ == CollisionDetectionMode2D::Continuous;
    def.fixedRotation = rb->freezeRotation();
    def.enabled = rb->simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    // Nothing has been registered yet, so a body refused here keeps a null module_ and can be
    // added later.
    if (locked()) {
        LogError("physics: a body cannot be created while Box2D is stepping");
        return;
    }
    rb->module_ = this;
    rb->body_ = impl_->world.CreateBody(&def);
    // Records the pose the body was created with as already exchanged. The next sync then has
    // nothing to push, and WriteBack waits until Box2D has moved the body.
    rb->syncedVersion_ = t.Version();
    rb->writtenPos_ = pose.position;
    rb->writtenAngle_ = pose.angleDegrees;
    // Drops the cached inverse of the parent; WriteBack computes it again when the parent's
    // version differs from this.
    rb->parentVersion_ = 0;

    // bodies_ is ordered by depth in the object tree, so WriteBack moves a parent before it works
    // out a child's local pose. The new body goes before the first deeper one: with depths 0, 1,
    // 1, 2, a body of depth 1 lands at index 3.
    int depth = 0;
    for (Object* o = rb->gameObject()->parent(); o; o = o->parent())
        ++depth;
    auto depthOf = [](Rigidbody2D* b) {
        int d = 0;
        for (Object* o = b->gameObject()->parent(); o; o = o->parent())
            ++d;
        return d;
    };
    auto pos =
        std::find_if(bodies_.begin(), bodies_.end(), [&](Rigidbody2D* b) { return depthOf(b) > depth; });
    bodies_.insert(pos, rb);

    // Colliders at or below this object that now belong to this body move over to it.
    std::vector<Collider2D*> found;
    rb->gameObject()->GetComponentsInChildren<Collider2D>(found);
    for (Collider2D* c : found)
        if (c->module_ == this && c->rigidbody_ != rb && FindAttachTarget(c->gameObject()) == rb)
            AttachCollider(c);
    // AttachCollider already does this for each collider it moves, but a body that gains no
    // colliders still needs its set mass.
    ApplyMass(rb);
    // Joints that were waiting for this body can be made now.
    RetryJoints();
}

void PhysicsModule::RemoveBody(Rigidbody2D* rb) {
    if (rb->module_ != this) return;
    auto it = std::find(bodies_.begin(), bodies_.end(), rb);
    if (it != bodies_.end()) bodies_.erase(it);
    b2Body* body = rb->body_;
    // A copy, because DetachCollider erases from rb->colliders_ during the walk and the list is
    // needed again at the end.
    std::vector<Collider2D*> orphans = rb->colliders_;
    for (Collider2D* c : orphans)
        DetachCollider(c);
    if (body) {
        // Must run before DestroyBody, which would free these joints itself. Each one is marked
        // dirty, so it comes back when a suitable body does.
        DropJointsOf(body);
        if (locked()) {
            LogError("physics: a body cannot be destroyed while Box2D is stepping");
        } else {
            impl_->world.DestroyBody(body);
        }
    }
    // Cleared before the colliders are attached again, so that FindAttachTarget passes over this
    // body and finds the next one up.
    rb->body_ = nullptr;
    rb->module_ = nullptr;
    rb->colliders_.clear();
    // The colliders left behind join the next body up, or stand on their own.
    for (Collider2D* c : orphans)
        if (c->IsAlive() && c->module_ == this) AttachCollider(c);
}

// Gives a dynamic body exactly the mass set on the component, while inertia comes from the
// collider shapes, and so does the centre unless a custom one is set. It has to run again whenever
// a fixture is added or removed, because Box2D then recounts mass from densities. Other body types
// take no mass data.
void PhysicsModule::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || locked()) return;
    if (body->GetType() != b2_dynamicBody) {
        rb->autoCenter_ = {};
        return;
    }
    body->ResetMassData();  // the colliders' shapes at density 1
    b2MassData shapes;
    body->GetMassData(&shapes);
    rb->autoCenter_ = {shapes.center.x, shapes.center.y};
    float mass = rb->mass_;
    b2Vec2 center = rb->center_.custom ? b2Vec2(rb->center_.point.x, rb->center_.point.y) : shapes.center;
    // Box2D keeps inertia about the body origin; scale the shapes' own inertia (about their centre) to the
    // set mass and move it to the chosen centre.
    float ownInertia = 0;
    if (shapes.mass > 0 && shapes.I > 0) {
        // GetMassData gives inertia about the body origin. With shape mass 2, inertia 10 and
        // centre (1, 0), the inertia about the centre is 10 - 2 * 1 = 8. A set mass of 6 scales it
        // to 8 * (6 / 2) = 24. With the centre kept, the shift below is 6 * 1 = 6, so 30 is handed
        // over and Box2D takes the 6 off again.
        float aboutCentre = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
        if (aboutCentre > 0) ownInertia = aboutCentre * (mass / shapes.mass);
    }
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = 0;
    if (ownInertia > 0 && !body->IsFixedRotation()) {
        float shift = mass * b2Dot(center, center);
        // A far-off centre can swallow the inertia: near a shift of 1e8, floats are 8 apart, so
        // adding 1 changes nothing and the difference reads 0.
        float inertia = ownInertia + shift;
        // SetMassData subtracts the shift again and asserts on a result <= 0; keep it clear of rounding.
        if (!(inertia - shift > 0)) inertia = shift * (1.0f + 1e-4f) + ownInertia;
        if (inertia - shift > 0 && std::isfinite(inertia)) data.I = inertia;
    }
    body->SetMassData(&data);
    // Target joints keep their frequency whatever the body weighs.
    for (Joint2D* j : joints_)
        if (auto* tj = dynamic_cast<TargetJoint2D*>(j); tj && j->joint_ && j->joint_->GetBodyB() == body)
            tj->ApplySpring();
}

// ---- colliders

Rigidbody2D* PhysicsModule::FindAttachTarget(Object* o) const {
    // Finds the nearest registered body at or above the object. A Rigidbody2D that is not
    // registered, or has no Box2D body, is passed over, so its colliders go to a body further up
    // or stand alone.
    for (; o; o = o->parent()) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        if (rb && rb->module_ == this && rb->body_) return rb;
    }
    return nullptr;
}

void PhysicsModule::AddCollider(Collider2D* c) {
    if (c->module_) return;
    c->module_ = this;
    // slot_ is the index in colliders_ and in shapeInputs, and RemoveCollider relies on it for
    // removal without a search.
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    impl_->shapeInputs.resize(colliders_.size());
    impl_->shapeInputs[c->slot_] = {};
    // Set before any fixture exists, because ShouldCollide reads it for each new contact.
    c->cachedLayer_ = c->layer();
    AttachCollider(c);
}

void PhysicsModule::RemoveCollider(Collider2D* c) {
    if (c->module_ != this) return;
    // Detaching comes first, while the collider still has its slot and body.
    DetachCollider(c);
    int at = c->slot_;
    if (at >= 0 && at < static_cast<int>(colliders_.size()) && colliders_[at] == c) {
        // The last collider takes the freed slot in both lists. If c is itself the last one, these
        // lines just write it back onto itself, which is why slot_ is reset to -1 afterwards.
        colliders_[at] = colliders_.back();
        colliders_[at]->slot_ = at;
        colliders_.pop_back();
        impl_->shapeInputs[at] = impl_->shapeInputs.back();
        impl_->shapeInputs.pop_back();
    }
    c->slot_ = -1;
    c->module_ = nullptr;
}

void PhysicsModule::ForgetCollider(Collider2D* c) {
    // Drops the pairs of this collider outright, so no exit message follows for them. The walk
    // runs backwards because RemovePairAt fills the gap from the end.
    auto& pairs = impl_->pairs;
    for (int i = static_cast<int>(pairs.size()) - 1; i >= 0; --i) {
        if (pairs[i].a != c && pairs[i].b != c) continue;
        if (impl_->dispatching)
            pairs[i].dead = true;
        else
            impl_->RemovePairAt(i);
    }
}

void PhysicsModule::DestroyFixtures(Collider2D* c) {
    if (c->fixtures_.empty()) return;
    b2Body* body = c->body_;
    // Newest first: Box2D keeps a body's fixtures newest-first, so each removal finds its fixture at once;
    // densities go to zero first so the mass recount after each removal skips them.
    for (auto* f : c->fixtures_)
        f->SetDensity(0.0f);
    for (auto it = c->fixtures_.rbegin(); it != c->fixtures_.rend(); ++it)
        body->DestroyFixture(*it);
    c->fixtures_.clear();
}

void PhysicsModule::DetachCollider(Collider2D* c) {
    if (locked()) {
        LogError("physics: a collider cannot change while Box2D is stepping");
        return;
    }
    impl_->ForgetInputs(c);
    // Has to happen before the fixtures go, since their contacts go with them.
    c->WakeTouchingBodies();
    // Read before the fields are cleared; the body's list and mass still have to be updated below.
    Rigidbody2D* rb = c->rigidbody_;
    if (c->ownBody_) {
        // Destroying the body frees its fixtures, so the pointers are dropped first and not
        // destroyed one by one.
        c->fixtures_.clear();
        b2Body* own = c->ownBody_;
        c->ownBody_ = nullptr;
        impl_->world.DestroyBody(own);
    } else if (c->body_) {
        DestroyFixtures(c);
    }
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    if (rb) {
        auto& list = rb->colliders_;
        auto it = std::find(list.begin(), list.end(), c);
        if (it != list.end()) list.erase(it);
        // With fewer shapes on the body, its centre and inertia change, although its total mass
        // stays as set.
        ApplyMass(rb);
    }
}

// Works for a first attachment as well as a move to another body, because it detaches first. The
// collider joins the nearest body above it or, with none, gets a static body of its own. While the
// world is locked it is marked dirty, and SyncTransforms tries again.
void PhysicsModule::AttachCollider(Collider2D* c) {
    if (locked()) {
        c->dirty_ = true;
        return;
    }
    DetachCollider(c);
    Transform& t = c->transform();
    Rigidbody2D* rb = FindAttachTarget(c->gameObject());
    Affine2 local = LocalToWorld(t);
    if (rb) {
        c->body_ = rb->body_;
        c->rigidbody_ = rb;
        Pose pose = WorldPose(rb->transform());
        // Box2D bodies have no scale, so scale and offset must go into the shapes. The map takes
        // collider space to the body frame. For a body at (5, 0) and an unrotated child at (7, 0)
        // with scale 2, local point (1, 0) becomes (4, 0), which is (9, 0) in the world.
        c->builtMap_ = Compose(RigidInverse(pose), local);
        rb->colliders_.push_back(c);
    } else {
        Pose pose = WorldPose(t);
        // No body can be placed at such a pose. The collider stays without one and is tried again
        // at the next sync.
        if (!IsFinite(pose.position) || !std::isfinite(pose.angleDegrees)) {
            c->dirty_ = true;
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angleDegrees * kDeg2Rad;
        c->ownBody_ = impl_->world.CreateBody(&def);
        c->body_ = c->ownBody_;
        c->builtMap_ = Compose(RigidInverse(pose), local);
    }
    c->syncedVersion_ = t.Version();
    c->dirty_ = false;
    c->BuildShapes(c->builtMap_);
    // At density 1 the mass of a shape equals its area, which lets ApplyMass share out the set
    // mass in proportion. A collider on its own static body needs no mass.
    if (rb) {
        for (auto* f : c->fixtures_)
            f->SetDensity(1.0f);
        ApplyMass(rb);
    }
}

// Builds the shapes again on the same body using the stored builtMap_, so a caller with a new map
// has to store it first, as SyncTransforms does. The remembered inputs are dropped because they
// described the old shapes.
void PhysicsModule::RebuildCollider(Collider2D* c) {
    if (!c->module_) return;
    impl_->ForgetInputs(c);
    if (locked() || !c->body_) {
        c->dirty_ = true;
        return;
    }
    DestroyFixtures(c);
    c->BuildShapes(c->builtMap_);
    if (c->rigidbody_) {
        for (auto* f : c->fixtures_)
            f->SetDensity(1.0f);
        ApplyMass(c->rigidbody_);
    }
}

// ---- joints

void PhysicsModule::AddJoint(Joint2D* j) {
    if (j->module_) return;
    j->module_ = this;
    j->slot_ = static_cast<int>(joints_.size());
    joints_.push_back(j);
    // The joint may not be possible yet; it then stays registered and dirty.
    BuildJoint(j);
}

void PhysicsModule::RemoveJoint(Joint2D* j) {
    if (j->module_ != this) return;
    if (j->joint_ && !locked()) impl_->world.DestroyJoint(j->joint_);
    j->joint_ = nullptr;
    auto it = std::find(joints_.begin(), joints_.end(), j);
    if (it != joints_.end()) joints_.erase(it);
    j->module_ = nullptr;
    j->dirty_ = false;
}

void PhysicsModule::BuildJoint(Joint2D* j) {
    if (j->module_ != this) return;
    if (locked()) {
        j->dirty_ = true;
        return;
    }
    // DestroyJoint does not notify the destruction listener, so the pointer is cleared by hand.
    if (j->joint_) {
        impl_->world.DestroyJoint(j->joint_);
        j->joint_ = nullptr;
    }
    Rigidbody2D* rb = j->attachedRigidbody();
    b2Joint* joint = (rb && rb->body_) ? j->CreateJoint(*this, rb->body_) : nullptr;
    // Leads SayGoodbye from the Box2D joint back to its component.
    if (joint) joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    j->joint_ = joint;
    j->dirty_ = joint == nullptr;  // try again when the bodies it needs exist
}

void PhysicsModule::DropJointsOf(b2Body* body) {
    // Destroys the joints at either end of the body but keeps the components registered and dirty,
    // so RetryJoints can pick them up.
    for (Joint2D* j : joints_) {
        if (!j->joint_) continue;
        if (j->joint_->GetBodyA() != body && j->joint_->GetBodyB() != body) continue;
        impl_->world.DestroyJoint(j->joint_);
        j->joint_ = nullptr;
        j->dirty_ = true;
    }
}

void PhysicsModule::RetryJoints() {
    // A joint that still cannot be made stays dirty and is tried again at the next step or when a
    // body is added.
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i]->dirty_) BuildJoint(joints_[i]);
}

// ---- the step

void PhysicsModule::SyncTransforms() {
    // Carries changes made by game code into Box2D: bodies first, then colliders, whose maps are
    // relative to those bodies. Versions make an untouched object cheap to skip.
    if (locked()) return;
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        uint64_t v = t.Version();
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        Pose pose = WorldPose(t);
        // A new version with an unchanged pose, such as a move that was undone, needs no push and
        // should not wake the body.
        if (pose.position == rb->writtenPos_ && pose.angleDegrees == rb->writtenAngle_) continue;
        // The version is already noted, so a bad pose is skipped until the transform changes
        // again. The body stays where it was.
        if (!IsFinite(pose.position) || !std::isfinite(pose.angleDegrees)) continue;
        rb->body_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angleDegrees * kDeg2Rad);
        // A body moved by its transform must meet what it was moved into, even if it had fallen asleep.
        if (rb->simulated_) rb->body_->SetAwake(true);
        rb->writtenPos_ = pose.position;
        rb->writtenAngle_ = pose.angleDegrees;
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        int layer = c->layer();
        if (layer != c->cachedLayer_) {
            c->cachedLayer_ = layer;
            for (auto* f : c->fixtures_)
                f->Refilter();
        }
        // Picks up colliders that were refused while the world was locked or whose pose was not
        // finite.
        if (c->dirty_ || !c->body_) {
            AttachCollider(c);
            continue;
        }
        Transform& t = c->transform();
        uint64_t v = t.Version();
        if (v == c->syncedVersion_) continue;
        c->syncedVersion_ = v;
        // The fixtures move along with the body, so a plain move ends here without any matrix
        // work.
        if (impl_->ShapesStillFit(c)) continue;
        Rigidbody2D* target = FindAttachTarget(c->gameObject());
        // The object may have been moved under another parent, or a body above it may have come or
        // gone.
        if (target != c->rigidbody_) {
            AttachCollider(c);
            continue;
        }
        Affine2 local = LocalToWorld(t);
        if (c->ownBody_) {
            Pose pose = WorldPose(t);
            if (!IsFinite(pose.position) || !std::isfinite(pose.angleDegrees)) continue;
            Affine2 map = Compose(RigidInverse(pose), local);
            // The pose is divided out of the map, so a static collider moved from (0, 0) to (3, 0)
            // keeps its map and just has its body moved. Doubling its scale changes the map and
            // rebuilds the shapes.
            if (!NearlyEqual(map, c->builtMap_)) {
                AttachCollider(c);
                continue;
            }
            c->ownBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angleDegrees * kDeg2Rad);
        } else {
            // This collider has a body but not its own, so rigidbody_ is set and target, which
            // equals it, is not null.
            Affine2 map = Compose(RigidInverse(WorldPose(target->transform())), local);
            if (!NearlyEqual(map, c->builtMap_)) {
                c->builtMap_ = map;
                RebuildCollider(c);
            } else {
                // The map was just found equal to the built one, which is what RememberInputs
                // requires. After a rebuild the inputs stay forgotten until a later sync confirms
                // the match.
                impl_->RememberInputs(c);
            }
        }
    }
}

void PhysicsModule::EnforceFrozenAxes() {
    // Puts frozen axes back to the position noted at the start of the step. A body frozen in x at
    // 2 that the solver pushed to (2.3, 4) returns to (2, 4) with no x velocity, while y is left
    // alone.
    for (Rigidbody2D* rb : frozen_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        bool fx = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        if (fx) p.x = rb->frozenPos_.x, v.x = 0;
        if (fy) p.y = rb->frozenPos_.y, v.y = 0;
        // SetTransform also updates the broad phase, so it is left out when nothing moved.
        if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
        body->SetLinearVelocity(v);
    }
}

void PhysicsModule::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // The step does not move static, sleeping or disabled bodies, so their transforms are left
        // as they are.
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        b2Vec2 bp = body->GetPosition();
        Vec2 pos{bp.x, bp.y};
        float angle = body->GetAngle() * kRad2Deg;
        if (pos == rb->writtenPos_ && angle == rb->writtenAngle_) continue;
        Transform& t = rb->transform();
        Transform* parent = t.parent();
        Vec2 local = pos;
        float localAngle = angle;
        if (parent) {
            uint64_t pv = parent->Version();
            // The inverse is cached per body and computed again when the parent's version changes.
            // As parents come earlier in bodies_, a parent moved by this same pass is already up
            // to date here.
            if (pv != rb->parentVersion_) {
                Affine2 inv = Inverse(LocalToWorld(*parent));
                rb->parentInv_[0] = inv.a, rb->parentInv_[1] = inv.b, rb->parentInv_[2] = inv.c;
                rb->parentInv_[3] = inv.d, rb->parentInv_[4] = inv.tx, rb->parentInv_[5] = inv.ty;
                rb->parentRotation_ = parent->rotation();
                rb->parentVersion_ = pv;
            }
            const float* m = rb->parentInv_;
            // Takes the world position into the parent's space. For an unscaled parent at (10, 0)
            // turned by 90 degrees, a body at (10, 3) with angle 120 gets local position (3, 0)
            // and local angle 30.
            local = {m[0] * pos.x + m[1] * pos.y + m[4], m[2] * pos.x + m[3] * pos.y + m[5]};
            localAngle = angle - rb->parentRotation_;
        }
        if (pos != rb->writtenPos_) t.SetLocalPosition({local.x, local.y, t.localPosition().z});
        if (angle != rb->writtenAngle_) t.SetLocalRotation(localAngle);
        rb->writtenPos_ = pos;
        rb->writtenAngle_ = angle;
        // The writes above raised the versions. Noting the new ones for the body and its colliders
        // keeps the next sync from taking them for changes by game code.
        rb->syncedVersion_ = t.Version();
        for (Collider2D* c : rb->colliders_)
            c->syncedVersion_ = c->transform().Version();
    }
}

void PhysicsModule::OnFixedStep(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    SyncTransforms();
    RetryJoints();
    frozen_.clear();
    for (Rigidbody2D* rb : bodies_) {
        int c = static_cast<int>(rb->constraints_) & 3;
        if (c == 0 || rb->body_->GetType() != b2_dynamicBody) continue;
        b2Vec2 p = rb->body_->GetPosition();
        // Taken after the sync, so moving a frozen body through its transform still works and sets
        // the new place to hold.
        rb->frozenPos_ = {p.x, p.y};
        frozen_.push_back(rb);
    }
    EnforceFrozenAxes();  // no velocity along a frozen axis going in
    // 8 velocity iterations and 3 position iterations.
    impl_->world.Step(dt, 8, 3);
    EnforceFrozenAxes();
    // Transforms are written before messages go out, so handlers see the positions after the step.
    // The world is no longer locked by then, which lets handlers add or remove bodies and
    // colliders.
    WriteBack();
    Dispatch();
}

// ---- messages

int PhysicsModule::touchingPairCount() const {
    int n = 0;
    // Counts collider pairs, triggers included: two colliders that touch through three fixture
    // contacts count once.
    for (const Pair& p : impl_->pairs)
        n += !p.contacts.empty();
    return n;
}

namespace {

// The first contact stands for the whole pair, so the pair must have at least one. Enter reports
// the speeds recorded at impact, because by now the solver has changed them; Stay reports the
// current ones.
void FillContact(Message& m, const Pair& p) {
    b2Contact* contact = p.contacts.front();
    bool swapped = ColliderOf(contact->GetFixtureA()) != p.a;
    if (m.kind == MessageKind::Enter) {
        m.velocityA = p.impactVelocityA;
        m.velocityB = p.impactVelocityB;
    } else {
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        if (swapped) std::swap(ba, bb);
        m.velocityA = {ba->GetLinearVelocity().x, ba->GetLinearVelocity().y};
        m.velocityB = {bb->GetLinearVelocity().x, bb->GetLinearVelocity().y};
    }
    int count = contact->GetManifold()->pointCount;
    // Without manifold points there is no position or normal to give; the velocities are already
    // set.
    if (count <= 0) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    m.pointCount = std::min(count, 2);
    for (int i = 0; i < m.pointCount; ++i) {
        m.points[i] = {wm.points[i].x, wm.points[i].y};
        m.separations[i] = wm.separations[i];
    }
    // Box2D's normal points from fixture A to fixture B, so it is turned round when the contact
    // lists the pair in the other order.
    m.normal = swapped ? Vec2{-wm.normal.x, -wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
}

}  // namespace

// Runs in two passes. The first compares each pair with its state at the last delivery and
// collects messages; the second calls the components, which may then change the world freely
// because the pairs are not being walked.
void PhysicsModule::Dispatch() {
    Impl& im = *impl_;
    auto& messages = im.messages;
    messages.clear();
    for (Pair& p : im.pairs) {
        // A pair with a destroyed collider is dropped without an exit message.
        if (p.dead || !p.a->IsAlive() || !p.b->IsAlive()) {
            p.dead = true;
            continue;
        }
        bool now = !p.contacts.empty();
        bool trigger = p.a->isTrigger_ || p.b->isTrigger_;
        auto push = [&](MessageKind kind, bool trig) {
            Message m{kind, trig, p.a, p.b, p.a->rigidbody_, p.b->rigidbody_, {}, {}, 0, {}, {0, 0}, {}};
            if (!trig && kind != MessageKind::Exit && now) FillContact(m, p);
            messages.push_back(m);
        };
        if (p.wasTouching) {
            if (now && trigger == p.wasTrigger) {
                push(MessageKind::Stay, trigger);
            } else {
                push(MessageKind::Exit, p.wasTrigger);  // a change of kind leaves the old kind first
                if (now) push(MessageKind::Enter, trigger);
            }
        } else if (now) {
            push(MessageKind::Enter, trigger);
        } else if (p.began) {
            push(MessageKind::Enter, trigger);  // touched and let go within one step
            push(MessageKind::Exit, trigger);
        }
        p.wasTouching = now;
        p.wasTrigger = trigger;
        p.began = false;
        // With its exit already queued, a pair that no longer touches has nothing to be compared
        // with later. A new touch creates a new pair.
        if (!now) p.dead = true;
    }
    for (int i = static_cast<int>(im.pairs.size()) - 1; i >= 0; --i)
        if (im.pairs[i].dead) im.RemovePairAt(i);

    im.dispatching = true;
    auto& receivers = im.receivers;
    for (const Message& m : messages) {
        // Each message is told twice, first from the side of a and then from that of b.
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? m.a : m.b;
            Collider2D* other = side == 0 ? m.b : m.a;
            // An earlier handler may have destroyed either collider, which ends the message for
            // both sides.
            if (!self->IsAlive() || !other->IsAlive()) break;
            Rigidbody2D* selfBody = side == 0 ? m.bodyA : m.bodyB;
            receivers.clear();
            Object* own = self->gameObject();
            // Copied into a list first, because a handler may add or remove components on the
            // object being walked.
            for (auto& comp : own->components())
                receivers.push_back(comp.get());
            // A collider on a child object also reports to the object that carries its body. The
            // test against own keeps components from being told twice when both are the same
            // object.
            if (selfBody && selfBody->IsAlive() && selfBody->gameObject() != own)
                for (auto& comp : selfBody->gameObject()->components())
                    receivers.push_back(comp.get());
            Collision2D collision;
            if (!m.trigger) {
                collision.collider = other;
                collision.otherCollider = self;
                collision.rigidbody = side == 0 ? m.bodyB : m.bodyA;
                collision.otherRigidbody = selfBody;
                collision.gameObject = other->gameObject();
                // Velocity of the other collider as seen from self. If a moves at (3, 0) and b
                // rests, a receives (-3, 0) and b receives (3, 0).
                collision.relativeVelocity =
                    side == 0 ? m.velocityB - m.velocityA : m.velocityA - m.velocityB;
                collision.contactCount = m.pointCount;
                for (int k = 0; k < m.pointCount; ++k) {
                    collision.contacts[k].point = m.points[k];
                    // The stored normal points from a to b, so the flip makes it point from the
                    // other collider towards the receiver on both sides.
                    collision.contacts[k].normal = side == 0 ? -m.normal : m.normal;
                    collision.contacts[k].separation = m.separations[k];
                }
            }
            for (Component* r : receivers) {
                // Checked for each receiver, since a handler called just before may have destroyed
                // it.
                if (!r->IsAlive() || !r->awoken()) continue;
                if (!other->IsAlive()) break;
                if (m.trigger) {
                    if (m.kind == MessageKind::Enter) r->OnTriggerEnter2D(*other);
                    if (m.kind == MessageKind::Stay) r->OnTriggerStay2D(*other);
                    if (m.kind == MessageKind::Exit) r->OnTriggerExit2D(*other);
                } else {
                    if (m.kind == MessageKind::Enter) r->OnCollisionEnter2D(collision);
                    if (m.kind == MessageKind::Stay) r->OnCollisionStay2D(collision);
                    if (m.kind == MessageKind::Exit) r->OnCollisionExit2D(collision);
                }
            }
        }
    }
    im.dispatching = false;
    // Clears the pairs that handlers caused to be forgotten during delivery.
    for (int i = static_cast<int>(im.pairs.size()) - 1; i >= 0; --i)
        if (im.pairs[i].dead) im.RemovePairAt(i);
}

// ---- queries

namespace {

// Box2D offers the fixtures whose bounds meet the query box, and this class tests them exactly,
// against the probe shape or, if that is null, the point. Returning true from ReportFixture goes
// on with the search; false ends it.
class OverlapQuery : public b2QueryCallback {
public:
    OverlapQuery(const b2Shape* probe, b2Vec2 point, int mask, bool firstOnly, std::vector<Collider2D*>& out)
        : probe_(probe), point_(point), mask_(mask), firstOnly_(firstOnly), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !c->IsAlive()) return true;
        int layer = c->layer();
        // Mask 5 has bits 0 and 2 set and so accepts layers 0 and 2; -1 accepts all 32. The
        // unsigned cast keeps the sign bit from smearing during the shift.
        if (layer < 0 || layer >= 32 || !((static_cast<uint32_t>(mask_) >> layer) & 1u)) return true;
        // A collider with several fixtures is listed once.
        if (std::find(out_.begin(), out_.end(), c) != out_.end()) return true;
        bool hit = false;
        if (probe_) {
            // Chain shapes have one child per edge, and each has to be tested. The probe is
            // already in world coordinates, hence its identity transform.
            for (int child = 0; child < f->GetShape()->GetChildCount() && !hit; ++child)
                hit = b2TestOverlap(probe_, 0, f->GetShape(), child, b2Transform(b2Vec2(0, 0), b2Rot(0)),
                                    f->GetBody()->GetTransform());
        } else {
            hit = f->TestPoint(point_);
        }
        if (!hit) return true;
        out_.push_back(c);
        return !firstOnly_;
    }

private:
    const b2Shape* probe_;
    b2Vec2 point_;
    int mask_;
    bool firstOnly_;
    std::vector<Collider2D*>& out_;
};

}  // namespace

void PhysicsModule::OverlapPointAll(Vec2 point, int layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!IsFinite(point)) return;
    // Moves made since the last step would otherwise be missed.
    SyncTransforms();
    OverlapQuery q(nullptr, b2Vec2(point.x, point.y), layerMask, false, out);
    b2AABB box;
    // The small margin gives the search box some area; the exact point still decides the hit.
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    impl_->world.QueryAABB(&q, box);
}

Collider2D* PhysicsModule::OverlapPoint(Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    if (!IsFinite(point)) return nullptr;
    SyncTransforms();
    // Stops at the first hit. Which one that is depends on Box2D's search order, not on distance
    // or drawing order.
    OverlapQuery q(nullptr, b2Vec2(point.x, point.y), layerMask, true, out);
    b2AABB box;
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    impl_->world.QueryAABB(&q, box);
    return out.empty() ? nullptr : out.front();
}

void PhysicsModule::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                     std::vector<Collider2D*>& out) {
    out.clear();
    // A radius of 0 is accepted; negative or non-finite input gives an empty result.
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) return;
    SyncTransforms();
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    OverlapQuery q(&circle, circle.m_p, layerMask, false, out);
    b2AABB box;
    box.lowerBound.Set(center.x - radius - 1e-4f, center.y - radius - 1e-4f);
    box.upperBound.Set(center.x + radius + 1e-4f, center.y + radius + 1e-4f);
    impl_->world.QueryAABB(&q, box);
}

// This and the two functions below find nothing when the world has no physics module.
Collider2D* OverlapPoint(World& world, Vec2 point, int layerMask) {
    auto* m = world.GetModule<PhysicsModule>();
    return m ? m->OverlapPoint(point, layerMask) : nullptr;
}

std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    if (auto* m = world.GetModule<PhysicsModule>()) m->OverlapPointAll(point, layerMask, out);
    return out;
}

std::vector<Collider2D*> OverlapCircleAll(World& world, Vec2 center, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    if (auto* m = world.GetModule<PhysicsModule>()) m->OverlapCircleAll(center, radius, layerMask, out);
    return out;
}

namespace {
// Sets one bit per layer found: layers 1 and 3 give 2 + 8 = 10. Names without a layer in 0 to 31
// add nothing, so a list of such names gives 0, which matches no collider. The shift is unsigned
// so that layer 31 works too.
template <class Names>
int MaskOfNames(World& world, const Names& layerNames) {
    int mask = 0;
    for (const auto& name : layerNames) {
        int layer = world.FindLayer(name);
        if (layer >= 0 && layer < 32) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}
}  // namespace

int LayerMaskOf(World& world, std::initializer_list<std::string_view> layerNames) {
    return MaskOfNames(world, layerNames);
}

int LayerMaskOf(World& world, const std::vector<std::string>& layerNames) {
    return MaskOfNames(world, layerNames);
}

}  // namespace pv
