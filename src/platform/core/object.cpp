// Object and Transform: hierarchy, activation and world-space values.
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace pv {

// ---- Transform

void Transform::Touch() {
    // The whole subtree counts up, because a child's world values depend on its ancestors. A
    // holder of a value computed from a transform can compare Version() to see whether it is out
    // of date.
    ++version_;
    for (auto& c : owner_.children_)
        c->transform_.Touch();
}

uint64_t Transform::Version() const {
    return version_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

// Climbs from local space to the world, at each level scaling, then rotating, then moving. With
// scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and then (5,
// 2).
Vec2 Transform::TransformPoint(Vec2 p) const {
    const Transform* t = this;
    Vec2 out = p;
    while (t) {
        float r = t->localRotation_ * kDeg2Rad;
        float c = std::cos(r), s = std::sin(r);
        Vec2 scaled{out.x * t->localScale_.x, out.y * t->localScale_.y};
        out = Vec2{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c} + t->localPosition_.xy();
        t = t->parent();
    }
    return out;
}

// Applies rotation only, so the length is kept whatever the scales in the chain.
Vec2 Transform::TransformDirection(Vec2 d) const {
    float r = rotation() * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undo the chain from the root down.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent())
        chain.push_back(t);
    Vec2 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        // Each level reverses TransformPoint's step in the opposite order: move back, rotate back,
        // then divide by the scale.
        p = p - t->localPosition_.xy();
        float r = -t->localRotation_ * kDeg2Rad;
        float c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
        // A zero scale has flattened this axis and the original value is lost, so 0 replaces a
        // division by zero.
        p.x = t->localScale_.x != 0 ? p.x / t->localScale_.x : 0;
        p.y = t->localScale_.y != 0 ? p.y / t->localScale_.y : 0;
    }
    return p;
}

Vec3 Transform::position() const {
    Vec2 p = parent() ? parent()->TransformPoint(localPosition_.xy()) : localPosition_.xy();
    float z = localPosition_.z;
    for (const Transform* t = parent(); t; t = t->parent())
        z += t->localPosition_.z;
    return {p.x, p.y, z};
}

// Sums the degrees without wrapping: 270 under a parent at 180 gives 450.
float Transform::rotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent())
        r += t->localRotation_;
    return r;
}

// Multiplies axis by axis and ignores rotation, so it is inexact under a rotated child of an
// unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::SetPosition(Vec3 world) {
    float z = world.z;
    // position() adds the ancestors' z offsets unscaled, so they are subtracted the same way here.
    for (const Transform* t = parent(); t; t = t->parent())
        z -= t->localPosition_.z;
    Vec2 local = parent() ? parent()->InverseTransformPoint(world.xy()) : world.xy();
    SetLocalPosition({local.x, local.y, z});
}

void Transform::SetRotation(float worldDegrees) {
    float parentRot = parent() ? parent()->rotation() : 0;
    SetLocalRotation(worldDegrees - parentRot);
}

// Moves the object and its ownership to the end of the new parent's children, or of the world's
// roots. With worldPositionStays the world pose is read before relinking and written back
// afterwards; otherwise the local values stay and the object moves with its new parent.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object& me = owner_;
    Object* np = newParent ? &newParent->owner_ : nullptr;
    if (np == me.parent_) return;
    for (Object* a = np; a; a = a->parent_)
        if (a == &me) return;  // would make a cycle
    // Must be read while the old chain is linked; later these would go through the new parent.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    World* w = me.world_ ? me.world_ : (np ? np->world_ : nullptr);

    std::unique_ptr<Object> owned;
    if (me.parent_) {
        auto& sib = me.parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == &me; });
        // Ownership is taken out before the slot is erased, or erasing would destroy the object.
        owned = std::move(*it);
        sib.erase(it);
    } else if (w) {
        owned = w->Unlink(&me);
    }
    if (!owned) return;  // a detached root cannot be re-homed through its transform
    me.parent_ = np;
    if (np) {
        np->children_.push_back(std::move(owned));
    } else if (w) {
        w->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent at 2 becomes local scale 3.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        SetRotation(wr);
        SetPosition(wp);
    }
    // Needed even when the local values stay, since the world values changed with the parent.
    Touch();
    // Comes last because it can run component callbacks, which must find the new links and pose in
    // place.
    if (me.world_) me.UpdateActiveInHierarchy();
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    const Object* p = owner_.parent_;
    if (!p) {
        World* w = owner_.world_;
        if (!w) return 0;
        auto& r = w->roots();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == &owner_) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < p->children_.size(); ++i)
        if (p->children_[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    Object* p = owner_.parent_;
    if (!p) return;
    auto& sib = p->children_;
    int from = GetSiblingIndex();
    // The index is the place after the move, as the item is removed before it is inserted: in A B
    // C, moving A to 1 gives B A C.
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    auto owned = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(owned));
}

// Takes the first living child of each name and does not backtrack: with two children "a", "a/b"
// fails if only the second has a "b". Inactive children are found too, and an empty path gives
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Object* cur = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && c->IsAlive()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&cur->transform_);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// ---- Object

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() = default;

// On an active object in a world, Awake runs before this returns. Otherwise it waits until
// UpdateActiveInHierarchy switches the object on.
Component* Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    if (world_ && activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Tested again because Awake may have killed, disabled or deactivated the component.
        if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) world_->OnComponentActivated(raw);
    }
    return raw;
}

Object* Object::AdoptChild(std::unique_ptr<Object> child) {
    if (world_) return world_->Adopt(std::move(child), this);
    Object* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_) UpdateActiveInHierarchy();
}

// Recomputes whether the object runs and, on a change, wakes or stops its components before the
// children, which read their parent's result. An unchanged object ends the descent, as its
// children depend on it only through this value.
void Object::UpdateActiveInHierarchy() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = world_ && IsAlive() && activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        // Awake every component first, then enable them, as one object comes to life.
        for (size_t i = 0; i < components_.size(); ++i) {
            // Fetched by index on each round, since Awake may attach components and make the
            // vector reallocate.
            Component* c = components_[i].get();
            if (!c->awoken_ && c->IsAlive()) {
                // Set before the call, so a nested update from inside Awake cannot wake the
                // component twice.
                c->awoken_ = true;
                c->Awake();
                if (!activeInHierarchy_) return;  // Awake deactivated us
            }
        }
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsAlive() && c->enabled_ && activeInHierarchy_) world_->OnComponentActivated(c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsAlive()) world_->OnComponentDeactivated(c);
            // Runs for dead and disabled components too, so a switched-off object leaves none of
            // their timed work behind.
            world_->scheduler().StopOwner(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateActiveInHierarchy();
}

// Marks the subtree from the leaves up, the object itself last. Nothing is unlinked here, so
// searches such as Find must test IsAlive().
void Object::KillTree() {
    for (auto& c : children_)
        c->KillTree();
    for (auto& c : components_)
        c->MarkDead();
    MarkDead();
}

// Searches depth-first, starting with the object itself. A dead object hides its whole subtree,
// and so does an inactive one unless includeInactive is set or IsLive() is false.
Object* Object::FindInChildren(std::string_view childName, bool includeInactive) {
    if (!IsAlive()) return nullptr;
    if (!includeInactive && IsLive() && !activeInHierarchy_) return nullptr;
    if (name == childName) return this;
    for (auto& c : children_)
        if (Object* o = c->FindInChildren(childName, includeInactive)) return o;
    return nullptr;
}

// Joins the names from the root down, as in root/arm/hand. The root is included, whereas Find
// expects a path that starts at a child.
std::string Object::Path() const {
    if (!parent_) return name;
    return parent_->Path() + "/" + name;
}

}  // namespace pv
