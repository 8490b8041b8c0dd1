// Data-file forms of the physics enumerations, materials and the centre of mass.
#include "platform/physics/physics_types.h"

#include "platform/core/object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_material2d.h"

namespace pv {

// Turns physics enumerations, constraint sets, materials and centres of mass into JSON and back.
// Writers prefer names and fall back to numbers, and readers accept either form. The FieldTraits
// readers work on local values and assign the target only after every check has passed, so a false
// return comes with a message in error and leaves the field as it was. The name tables are indexed
// by enumerator value, so their order must follow the enumerations.
const char* const kBodyTypeNames[] = {"Dynamic", "Kinematic", "Static", nullptr};
const char* const kDetectionNames[] = {"Discrete", "Continuous", nullptr};
const char* const kCapsuleDirectionNames[] = {"Vertical", "Horizontal", nullptr};

bool EnumFromJson(int& out, const nlohmann::json& j, const char* const* names, int maxValue,
                  std::string& error) {
    // A number must be a JSON integer: with maxValue 2, 2 is accepted and 3 is out of range, while
    // 2.0 or true drops through to the last error.
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > maxValue) {
            error = "value " + std::to_string(v) + " is out of range";
            return false;
        }
        out = v;
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The index of the matching name is the enumerator's value, so "Static" in kBodyTypeNames
        // gives 2. The comparison is case-sensitive.
        for (int i = 0; names[i]; ++i)
            if (s == names[i]) {
                out = i;
                return true;
            }
        error = "unknown name '" + s + "'";
        return false;
    }
    error = "expected a name or an integer";
    return false;
}

namespace {
struct ConstraintName {
    const char* name;
    int bits;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", 0},           {"FreezePositionX", 1}, {"FreezePositionY", 2},
    {"FreezePosition", 3}, {"FreezeRotation", 4},  {"FreezeAll", 7},
};

// Adds the named flags to bits instead of replacing them, which lets the caller run it over an
// array: "FreezePositionX" and then "FreezeRotation" give 1 | 4 = 5.
bool ConstraintFromName(const nlohmann::json& j, int& bits, std::string& error) {
    if (!j.is_string()) {
        error = "expected a constraint name";
        return false;
    }
    for (auto& c : kConstraintNames)
        if (j.get<std::string>() == c.name) {
            bits |= c.bits;
            return true;
        }
    error = "unknown constraint '" + j.get<std::string>() + "'";
    return false;
}
}  // namespace

void FieldTraits<RigidbodyConstraints2D>::ToJson(nlohmann::json& j, const RigidbodyConstraints2D& v) {
    int bits = static_cast<int>(v);
    // Only an exact match gets a name. 3 is written as "FreezePosition", but 5 and 6 have no
    // single name and go out as integers, which FromJson reads back.
    for (auto& c : kConstraintNames)
        if (c.bits == bits) {
            j = c.name;
            return;
        }
    j = bits;
}

bool FieldTraits<RigidbodyConstraints2D>::FromJson(RigidbodyConstraints2D& v, const nlohmann::json& j,
                                                   RefResolver&, std::string& error) {
    int bits = 0;
    if (j.is_number_integer()) {
        bits = j.get<int>();
        if (bits < 0 || bits > 7) {
            error = "constraints must be 0..7";
            return false;
        }
    } else if (j.is_array()) {
        // An empty array leaves bits at 0, which is None; one bad element rejects the whole array.
        for (const auto& e : j)
            if (!ConstraintFromName(e, bits, error)) return false;
    } else if (!ConstraintFromName(j, bits, error)) {
        return false;
    }
    v = static_cast<RigidbodyConstraints2D>(bits);
    return true;
}

void FieldTraits<CenterOfMass2D>::ToJson(nlohmann::json& j, const CenterOfMass2D& v) {
    if (v.custom)
        j = v.point;
    else
        j = nullptr;
}

bool FieldTraits<CenterOfMass2D>::FromJson(CenterOfMass2D& v, const nlohmann::json& j, RefResolver&,
                                           std::string& error) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = "expected [x, y] or null";
        return false;
    }
    Vec2 p{j[0].get<float>(), j[1].get<float>()};
    // Checked after narrowing to float, because a number such as 1e300 is finite in JSON but does
    // not fit a float.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        error = "expected finite numbers";
        return false;
    }
    v.custom = true;
    v.point = p;
    return true;
}

void to_json(nlohmann::json& j, const PhysicsMaterial2D& m) {
    j = nlohmann::json{{"friction", m.friction}, {"bounciness", m.bounciness}};
}

void from_json(const nlohmann::json& j, PhysicsMaterial2D& m) {
    // Starts from a default material, so an absent key takes its default and not the value m held
    // before. m is assigned last, so a wrongly typed value that throws leaves it unchanged.
    PhysicsMaterial2D out;
    if (auto it = j.find("friction"); it != j.end()) out.friction = it->get<float>();
    if (auto it = j.find("bounciness"); it != j.end()) out.bounciness = it->get<float>();
    m = out;
}

const std::string& Collision2D::tag() const {
    return gameObject->tag();
}
Transform& Collision2D::transform() const {
    return gameObject->transform();
}

}  // namespace pv
