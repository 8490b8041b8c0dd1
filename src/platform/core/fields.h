// Field reflection: a component lists its scene-set fields once; the list drives loading, copying and dumps.
#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pv {

class Object;
class Component;
class World;

// Resolves the names a data file uses for objects, templates and assets.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // "a/b/c" (path inside the same file) or "template:name" (root of a template).
    virtual Object* ResolveObject(const std::string& text, std::string& error) = 0;
    virtual World* GetWorld() = 0;
};

// Maps objects and components of a template to their copies.
using RemapTable = std::unordered_map<const void*, void*>;

template <class T, class Enable = void>
struct FieldTraits {
    static void ToJson(nlohmann::json& j, const T& v) { j = v; }
    static bool FromJson(T& v, const nlohmann::json& j, RefResolver&, std::string& error) {
        try {
            v = j.get<T>();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void ToJson(nlohmann::json& j, const T& v) { j = static_cast<int>(v); }
    static bool FromJson(T& v, const nlohmann::json& j, RefResolver&, std::string& error) {
        if (!j.is_number_integer()) {
            error = "expected an integer for an enumeration";
            return false;
        }
        v = static_cast<T>(j.get<int>());
        return true;
    }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void ToJson(nlohmann::json& j, const std::vector<T>& v) {
        j = nlohmann::json::array();
        for (const auto& e : v) {
            nlohmann::json item;
            FieldTraits<T>::ToJson(item, e);
            j.push_back(std::move(item));
        }
    }
    static bool FromJson(std::vector<T>& v, const nlohmann::json& j, RefResolver& r, std::string& error) {
        if (!j.is_array()) {
            error = "expected an array";
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldTraits<T>::FromJson(out[i], j[i], r, error)) {
                std::string where = "[";
                where.append(std::to_string(i)).append("]: ").append(error);
                error = std::move(where);
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static void Remap(std::vector<T>& v, const RemapTable& t) {
        for (auto& e : v)
            FieldTraits<T>::Remap(e, t);
    }
};

// Object and component references; defined in object.h where the types are complete.
template <class T>
struct FieldTraits<Ref<T>> {
    static void ToJson(nlohmann::json& j, const Ref<T>& v);
    static bool FromJson(Ref<T>& v, const nlohmann::json& j, RefResolver& r, std::string& error);
    static void Remap(Ref<T>& v, const RemapTable& t) {
        auto it = t.find(static_cast<const void*>(v.Unchecked()));
        if (it != t.end()) v.Reset(static_cast<T*>(it->second));
    }
};

struct FieldOps {
    void (*toJson)(const void* field, nlohmann::json& out);
    bool (*fromJson)(void* field, const nlohmann::json& in, RefResolver& r, std::string& error);
    void (*copy)(void* dst, const void* src);
    void (*remap)(void* field, const RemapTable& table);
};

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        [](const void* f, nlohmann::json& out) { FieldTraits<T>::ToJson(out, *static_cast<const T*>(f)); },
        [](void* f, const nlohmann::json& in, RefResolver& r, std::string& e) {
            return FieldTraits<T>::FromJson(*static_cast<T*>(f), in, r, e);
        },
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
        [](void* f, const RemapTable& t) { FieldTraits<T>::Remap(*static_cast<T*>(f), t); },
    };
    return ops;
}

struct FieldSlot {
    const char* name;
    void* addr;
    const FieldOps* ops;
};

// Collects the field slots of one component: `void Fields(FieldVisitor& f) override { f("speed", speed); }`.
class FieldVisitor {
public:
    template <class T>
    void operator()(const char* name, T& value) {
        slots.push_back({name, &value, &FieldOpsFor<T>()});
    }
    std::vector<FieldSlot> slots;
};

}  // namespace pv
