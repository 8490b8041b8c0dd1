// Field reflection: a component lists its scene-set fields once; the list drives loading, copying and dumps.
#pragma once

#include <cmath>
#include <limits>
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

// Numbers from data must be finite and fit the field's type: converting a wider value is undefined.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void ToJson(nlohmann::json& j, const T& v) { j = v; }
    static bool FromJson(T& v, const nlohmann::json& j, RefResolver&, std::string& error) {
        if (!j.is_number()) {
            error = std::string("expected a number, not ") + j.type_name();
            return false;
        }
        double d = j.get<double>();
        if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            error = j.dump() + " is out of range";
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer() && d != std::floor(d)) {
                error = "expected a whole number, not " + j.dump();
                return false;
            }
            v = j.is_number_integer() ? static_cast<T>(j.get<long long>()) : static_cast<T>(d);
        } else {
            v = static_cast<T>(d);
        }
        return true;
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
        long long n = j.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            error = j.dump() + " is out of range";
            return false;
        }
        v = static_cast<T>(n);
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

// The values a number field (or each number of a list or vector field) may take from data; the loader
// refuses anything outside with an error that names the field.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool Contains(double v) const { return v >= min && v <= max; }
};

struct FieldSlot {
    const char* name;
    void* addr;
    const FieldOps* ops;
    FieldRange range;
};

// Collects the field slots of one component: `void Fields(FieldVisitor& f) override { f("speed", speed); }`.
class FieldVisitor {
public:
    template <class T>
    void operator()(const char* name, T& value) {
        slots.push_back({name, &value, &FieldOpsFor<T>(), FieldRange{}});
    }
    template <class T>
    void operator()(const char* name, T& value, FieldRange range) {
        slots.push_back({name, &value, &FieldOpsFor<T>(), range});
    }
    std::vector<FieldSlot> slots;
};

}  // namespace pv
