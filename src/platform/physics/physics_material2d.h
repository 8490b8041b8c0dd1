// Physics material: friction and bounciness of a collider, given per collider or shared through its body.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace pv {

// Combined the way Box2D mixes them: friction as the geometric mean, bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

// JSON: {"friction": 0.4, "bounciness": 0}; missing keys keep their defaults.
void to_json(nlohmann::json& j, const PhysicsMaterial2D& m);
void from_json(const nlohmann::json& j, PhysicsMaterial2D& m);

// A material field that may be unset: null (or absent) means "use the body's, else the default".
template <>
struct FieldTraits<std::optional<PhysicsMaterial2D>> {
    static void ToJson(nlohmann::json& j, const std::optional<PhysicsMaterial2D>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
    static bool FromJson(std::optional<PhysicsMaterial2D>& v, const nlohmann::json& j, RefResolver&,
                         std::string& error) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_object()) {
            error = "expected a material object {\"friction\": f, \"bounciness\": b} or null";
            return false;
        }
        try {
            v = j.get<PhysicsMaterial2D>();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    static void Remap(std::optional<PhysicsMaterial2D>&, const RemapTable&) {}
};

}  // namespace pv
