// Cached component lookups for the UI. The layout and the draw walk ask every UI object for the same few
// components every frame; a lookup is a dynamic_cast per component, so the answers are kept while the
// object's component list stays exactly as it was.
#pragma once

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace pv {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;
class RectTransform;
class SkeletonGraphic;
class UiPointerTarget;

// The components of one object as they were: each one's address, type and whether it was alive. An object
// matches only while it holds the very same components in the same states, so answers taken with the
// snapshot still hold; a stale snapshot is only compared, never followed.
class ComponentSnapshot {
public:
    bool Matches(const Object& o) const {
        const auto& comps = o.components();
        if (comps.size() != entries_.size()) return false;
        for (size_t i = 0; i < comps.size(); ++i) {
            const Component& c = *comps[i];
            const Entry& e = entries_[i];
            if (&c != e.component || c.IsAlive() != e.alive || &typeid(c) != e.type) return false;
        }
        return true;
    }
    void Take(const Object& o) {
        entries_.clear();
        for (const auto& owned : o.components()) {
            const Component& c = *owned;
            entries_.push_back({&c, &typeid(c), c.IsAlive()});
        }
    }

private:
    struct Entry {
        const Component* component;
        const std::type_info* type;
        bool alive;
    };
    std::vector<Entry> entries_;
};

// One component of an object, looked up again only when the object's components changed. Also right when
// it is asked about another object (a new parent): that object's components are other components.
template <class T>
class CachedComponent {
public:
    T* Get(const Object& o) const {
        if (!snapshot_.Matches(o)) {
            snapshot_.Take(o);
            value_ = o.GetComponent<T>();
        }
        return value_;
    }

private:
    mutable ComponentSnapshot snapshot_;
    mutable T* value_ = nullptr;
};

// Every UI component of one object that the layout, the draw walk and the pointer routing read.
struct UiNode {
    ComponentSnapshot snapshot;
    RectTransform* rect = nullptr;
    LayoutGroup* layout = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    SkeletonGraphic* rig = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<UiPointerTarget*> targets;
};

// The nodes by object. Entries of objects that are gone stay until the next Clear (a scene load) or until
// the table grows past its bound; they are never read, since an object's node is checked against it.
class UiLookup {
public:
    const UiNode& Of(const Object& o);
    void Clear() { nodes_.clear(); }
    // Drops every entry when the table has grown large (call between walks: it invalidates nodes).
    void Trim() {
        if (nodes_.size() > kMaxNodes) nodes_.clear();
    }

private:
    static constexpr size_t kMaxNodes = 16384;
    std::unordered_map<const Object*, UiNode> nodes_;
};

}  // namespace pv
