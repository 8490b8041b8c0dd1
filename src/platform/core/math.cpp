// JSON forms of the value types: vectors as arrays, colours as arrays of 0..1 floats or "#rrggbb[aa]".
#include "platform/core/math.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace pv {

// Converts the value types to and from JSON, refusing numbers a float cannot hold. Arrays that are
// too short throw through at(), while extra elements are ignored. Colour text goes through
// FromHex, which never reports an error: a wrong length, prefix or digit gives white.
Color Color::FromHex(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) return White();
    if (hex[0] != '#') return White();
    // Two hex digits as 0 to 255, or -1 on any other character: "8f" gives 8 * 16 + 15 = 143.
    auto byte = [&](size_t at) -> int {
        int v = 0;
        for (size_t i = at; i < at + 2; ++i) {
            char c = hex[i];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        return v;
    };
    int r = byte(1), g = byte(3), b = byte(5), a = hex.size() == 9 ? byte(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return White();
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

namespace {

// A coordinate from data: a number a float can hold (a wider one would convert undefined).
float DataFloat(const nlohmann::json& j) {
    // Failures leave as exceptions; the general FieldTraits::FromJson catches them and turns them
    // into its error text.
    if (!j.is_number()) throw std::invalid_argument(std::string("expected a number, not ") + j.type_name());
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw std::out_of_range(j.dump() + " is out of range");
    return static_cast<float>(d);
}

}  // namespace

void to_json(nlohmann::json& j, const Vec2& v) {
    j = nlohmann::json::array({v.x, v.y});
}
void from_json(const nlohmann::json& j, Vec2& v) {
    // x is already written when y throws, but get<Vec2>() fills a fresh value, so a field loaded
    // that way keeps its old one.
    v.x = DataFloat(j.at(0));
    v.y = DataFloat(j.at(1));
}
void to_json(nlohmann::json& j, const Vec3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}
void from_json(const nlohmann::json& j, Vec3& v) {
    v.x = DataFloat(j.at(0));
    v.y = DataFloat(j.at(1));
    v.z = j.size() > 2 ? DataFloat(j.at(2)) : 0.0f;
}
void to_json(nlohmann::json& j, const Color& c) {
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        c = Color::FromHex(j.get<std::string>());
        return;
    }
    c.r = DataFloat(j.at(0));
    c.g = DataFloat(j.at(1));
    c.b = DataFloat(j.at(2));
    // Three numbers give an opaque colour.
    c.a = j.size() > 3 ? DataFloat(j.at(3)) : 1.0f;
}

}  // namespace pv
