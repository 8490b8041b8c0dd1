// Objects of the scene graph: name, active flag, tag, layer, transform with parent and children, components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pv {

// Holds the scene tree as objects that own their children and components through unique pointers,
// with plain pointers back to the parent and the world. The tree is stored in Object alone, so a
// Transform, which is a member of its object, reaches parent and children through its owner.
// Component searches walk these lists and pass over components already marked dead. The templates
// at the end save a Ref as an object path and turn the path back into a pointer on load.
class Component;
class Object;
class World;

// Position, rotation about z (degrees) and scale relative to the parent; world values are derived.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    float rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(float worldDegrees);

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;

    Transform* parent() const;
    // Keeps the world position, rotation and scale unless `worldPositionStays` is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // The index 1 << 30 (1073741824) stands for a place past the end, so SetSiblingIndex has to
    // accept values beyond the last child.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* Find(std::string_view path) const;  // child path "a/b", active or not
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped whenever this transform or an ancestor changes; lets caches (physics, rendering) skip work.
    uint64_t Version() const;

private:
    friend class Object;
    friend class World;
    void Touch();
    Object& owner_;
    Vec3 localPosition_{0, 0, 0};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 1;
};

class Object : public Lived {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

    // Null for a detached object (a template prototype) that is not in any world.
    World* world() const { return world_; }
    // Tells whether the object is in a world. This differs from IsAlive, which turns false when
    // the object is destroyed: a detached prototype is alive but not live.
    bool IsLive() const { return world_ != nullptr; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // The pointer is taken before the move, which leaves `c` empty. The object owns the
        // component from then on, so the caller must not delete the result.
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        // The cast also matches classes derived from T, and the first live match in list order
        // wins. A component marked dead can still be in the list, hence the IsAlive test.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, so a caller that reuses a vector must empty it first.
    // GetComponentsInChildren relies on this to gather a whole subtree in one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInParent() const {
        // The walk starts at this object, so its own component is found before one on an ancestor.
        // Active flags play no part here.
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // The test is repeated at each level, so an inactive child hides its whole subtree. IsLive
        // is needed because activeInHierarchy_ starts out false: without it, a search in a
        // detached tree could end here with nothing.
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first: the first child's whole subtree is searched before the second child is
        // looked at.
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
        GetComponents<T>(out);
        for (auto& ch : children_)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hangs a detached tree under this object (brought to life when this object is live).
    Object* AdoptChild(std::unique_ptr<Object> child);

    // Depth-first search of this object and its descendants by name.
    Object* FindInChildren(std::string_view childName, bool includeInactive = true);
    std::string Path() const;  // "root/child/grandchild"

private:
    friend class Transform;
    friend class World;
    friend class Component;

    void UpdateActiveInHierarchy();
    void KillTree();

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    World* world_ = nullptr;
    Object* parent_ = nullptr;
    // The transform keeps a reference to this object. Lived deletes copying, which also rules out
    // moving, so that reference cannot end up pointing at an old address.
    Transform transform_{*this};
    std::vector<std::unique_ptr<Object>> children_;
    // Members are destroyed in reverse order, so components still held here go first, then the
    // children, then the transform.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void FieldTraits<Ref<T>>::ToJson(nlohmann::json& j, const Ref<T>& v) {
    // A Ref whose target was destroyed tests false as well, so it is saved as null just like an
    // empty one.
    if (!v) {
        j = nullptr;
        return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        j = v->Path();
    } else {
        // Only the object's path is written. On load the type T selects the component again, as
        // the first live match on that object.
        j = v->gameObject()->Path();
    }
}

// `v` changes only on success: each failing return comes before a Reset, so the old reference
// stays in place. A JSON null counts as success and clears it.
template <class T>
bool FieldTraits<Ref<T>>::FromJson(Ref<T>& v, const nlohmann::json& j, RefResolver& r, std::string& error) {
    if (j.is_null()) {
        v.Reset();
        return true;
    }
    if (!j.is_string()) {
        error = "expected an object path or null";
        return false;
    }
    Object* o = r.ResolveObject(j.get<std::string>(), error);
    if (!o) return false;
    // The choice is made at compile time because T* cannot be set from an Object* when T is a
    // component type.
    if constexpr (std::is_base_of_v<Object, T>) {
        v.Reset(o);
    } else {
        T* c = o->GetComponent<T>();
        if (!c) {
            error = "object '" + j.get<std::string>() + "' has no component of the wanted type";
            return false;
        }
        v.Reset(c);
    }
    return true;
}

}  // namespace pv
