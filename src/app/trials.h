// Trials of a stroke as a hand draws it: trial k plays under seed k, starts the stroke 0 to 5 frames late
// and moves every point by a small wobble. The solver, the level proofs and the benchmarks share them, so
// "wins 27 of 30 trials" means the same thing everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace pv {

inline constexpr double kTrialWobble = 0.05;  // world units, standard deviation per coordinate
inline constexpr int kTrialMaxDelay = 5;      // frames

struct Trial {
    uint64_t seed = 1;
    int delayFrames = 0;
    uint64_t wobbleSeed = 0;
};

// Trial k, counted from 1.
Trial TrialNumber(int k);
// `points` moved by the trial's wobble.
std::vector<Vec2> Wobble(const std::vector<Vec2>& points, const Trial& trial, double sigma = kTrialWobble);
// A --script document with every stroke step started late and wobbled as the trial says; other steps as
// they are.
nlohmann::json ApplyTrial(const nlohmann::json& script, const Trial& trial, double sigma = kTrialWobble);

// A one-stroke script in the --script format, started `at` seconds after the level scene loads.
nlohmann::json StrokeScript(const std::vector<Vec2>& points, double at, double duration);
// How long a hand takes over a stroke of that ink length, in seconds.
double StrokeDuration(double length);
double PolylineLength(const std::vector<Vec2>& points);

}  // namespace pv
