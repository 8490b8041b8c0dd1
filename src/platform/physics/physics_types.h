// Enumerations of the physics components and their data-file forms (a name or the integer value).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace pv {

// Data files may give "bodyType": "Dynamic" or 0, "Kinematic" or 1, "Static" or 2.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// "collisionDetection": "Discrete" (0) or "Continuous" (1). Continuous makes the body a Box2D bullet, which
// also stops it tunnelling through other dynamic bodies; it costs, so keep it to the few fast, thin bodies.
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// "constraints": a name ("None", "FreezePositionX", "FreezePositionY", "FreezePosition", "FreezeRotation",
// "FreezeAll"), an array of names (combined), or the integer bit set (X 1, Y 2, rotation 4).
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode2D { Force = 0, Impulse = 1 };

// "direction": "Vertical" (0) or "Horizontal" (1): the axis along which a capsule is long.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// Reads an enumeration given by name or by integer; `names` lists the names by value (nullptr-terminated).
bool EnumFromJson(int& out, const nlohmann::json& j, const char* const* names, int maxValue,
                  std::string& error);

template <class E, const char* const* Names, int MaxValue>
struct NamedEnumTraits {
    static void ToJson(nlohmann::json& j, const E& v) {
        int i = static_cast<int>(v);
        j = (i >= 0 && i <= MaxValue && Names[i]) ? nlohmann::json(Names[i]) : nlohmann::json(i);
    }
    static bool FromJson(E& v, const nlohmann::json& j, RefResolver&, std::string& error) {
        int i = 0;
        if (!EnumFromJson(i, j, Names, MaxValue, error)) return false;
        v = static_cast<E>(i);
        return true;
    }
    static void Remap(E&, const RemapTable&) {}
};

extern const char* const kBodyTypeNames[];
extern const char* const kDetectionNames[];
extern const char* const kCapsuleDirectionNames[];

template <>
struct FieldTraits<RigidbodyType2D> : NamedEnumTraits<RigidbodyType2D, kBodyTypeNames, 2> {};
template <>
struct FieldTraits<CollisionDetectionMode2D> : NamedEnumTraits<CollisionDetectionMode2D, kDetectionNames, 1> {
};
template <>
struct FieldTraits<CapsuleDirection2D> : NamedEnumTraits<CapsuleDirection2D, kCapsuleDirectionNames, 1> {};

template <>
struct FieldTraits<RigidbodyConstraints2D> {
    static void ToJson(nlohmann::json& j, const RigidbodyConstraints2D& v);
    static bool FromJson(RigidbodyConstraints2D& v, const nlohmann::json& j, RefResolver&,
                         std::string& error);
    static void Remap(RigidbodyConstraints2D&, const RemapTable&) {}
};

// A body's centre of mass in its own coordinates: automatic (from its colliders) unless set.
// JSON: null for automatic, [x, y] for a set point.
struct CenterOfMass2D {
    bool custom = false;
    Vec2 point;
};
template <>
struct FieldTraits<CenterOfMass2D> {
    static void ToJson(nlohmann::json& j, const CenterOfMass2D& v);
    static bool FromJson(CenterOfMass2D& v, const nlohmann::json& j, RefResolver&, std::string& error);
    static void Remap(CenterOfMass2D&, const RemapTable&) {}
};

// All 32 layers.
constexpr int kAllLayers = -1;

}  // namespace pv
