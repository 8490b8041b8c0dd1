// Easing curves: the usual Penner set, written out plainly.
#include "platform/tween/easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace pv {

namespace {

// Turns linear progress from 0 to 1 into eased progress, with the curve chosen by an Ease value
// that EaseFromName can look up from text. Nothing is kept between calls, so the caller tracks the
// time and applies the result.
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPiF = 3.14159265359f;

float OutBounce(float t) {
    // Four parabolas of equal steepness that meet at 1. As n is d squared, the first reaches 1 at
    // t = 1/d; the second, half a unit of 1/d from its centre, gives 0.25 + 0.75 = 1 at both ends.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Limits the input only: the back and elastic curves still return values outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPiF));
        case Ease::InBack:
            // Negative until t passes about 0.63 (1.70158 / 2.70158), then climbs to 1.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::OutElastic: {
            // The formula misses the end slightly, giving about 1.0005 at t = 1, so both ends are
            // returned exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPiF / 3)) + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

// Ignores case but needs the whole name. On false, `out` keeps its old value.
bool EaseFromName(std::string_view name, Ease& out) {
    static constexpr std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear},         {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},   {"incubic", Ease::InCubic},     {"outcubic", Ease::OutCubic},
        {"inoutcubic", Ease::InOutCubic}, {"insine", Ease::InSine},       {"outsine", Ease::OutSine},
        {"inoutsine", Ease::InOutSine},   {"inback", Ease::InBack},       {"outback", Ease::OutBack},
        {"outelastic", Ease::OutElastic}, {"outbounce", Ease::OutBounce},
    };
    std::string lower;
    // std::tolower is undefined for negative values, hence the cast to unsigned char.
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [n, e] : kNames) {
        if (lower == n) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace pv
