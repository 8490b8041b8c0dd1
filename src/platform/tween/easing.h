// Easing curves for tweens and animator tracks: progress 0..1 in, shaped progress out.
#pragma once

#include <string_view>

namespace pv {

enum class Ease {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

// Shaped progress; 0 maps to 0 and 1 to 1 for every curve (OutBack and OutElastic overshoot between).
float EaseValue(Ease ease, float t);
// "linear", "outQuad", "OutQuad" ...; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace pv
