// Trials: a small counter-based generator, so trial k is the same on every machine and standard library.
#include "app/trials.h"

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// Steps the caller's state by a fixed odd constant and returns a scrambled copy, so the nth draw
// depends only on the starting state. Unsigned overflow wraps by definition, which keeps the
// sequence the same everywhere.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, and adds half a step so the result is never
// 0, because Normal takes its logarithm.
double Uniform(uint64_t& state) {
    return (static_cast<double>(SplitMix(state) >> 11) + 0.5) / 9007199254740992.0;
}

// Box-Muller transform: two uniform draws give one standard normal value.
double Normal(uint64_t& state) {
    double u = Uniform(state), v = Uniform(state);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

}  // namespace

Trial TrialNumber(int k) {
    uint64_t state = 0x5EED0000ull + static_cast<uint64_t>(k);
    Trial t;
    t.seed = static_cast<uint64_t>(std::max(k, 1));
    // The delay has to be drawn before the wobble seed; swapping the two would change the trials.
    // The remainder runs from 0 to kTrialMaxDelay inclusive.
    t.delayFrames = static_cast<int>(SplitMix(state) % (kTrialMaxDelay + 1));
    t.wobbleSeed = SplitMix(state);
    return t;
}

std::vector<Vec2> Wobble(const std::vector<Vec2>& points, const Trial& trial, double sigma) {
    // Restarts from the trial's seed on each call, so in a script with several strokes, points at
    // the same index get the same offset.
    uint64_t state = trial.wobbleSeed;
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) {
        double dx = Normal(state) * sigma, dy = Normal(state) * sigma;
        out.emplace_back(static_cast<float>(p.x + dx), static_cast<float>(p.y + dy));
    }
    return out;
}

nlohmann::json ApplyTrial(const nlohmann::json& script, const Trial& trial, double sigma) {
    nlohmann::json out = script;
    nlohmann::json* steps =
        out.is_array() ? &out : (out.is_object() && out.contains("steps") ? &out["steps"] : nullptr);
    // A document in neither layout comes back as an unchanged copy.
    if (!steps || !steps->is_array()) return out;
    for (auto& step : *steps) {
        if (!step.is_object() || !step.contains("stroke") || !step["stroke"].is_array()) continue;
        std::vector<Vec2> points;
        for (const auto& p : step["stroke"])
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                points.emplace_back(p[0].get<float>(), p[1].get<float>());
        // One malformed point leaves the whole step as it was, with neither wobble nor delay.
        if (points.size() != step["stroke"].size()) continue;
        nlohmann::json moved = nlohmann::json::array();
        for (Vec2 p : Wobble(points, trial, sigma))
            moved.push_back({std::round(static_cast<double>(p.x) * 10000) / 10000,
                             std::round(static_cast<double>(p.y) * 10000) / 10000});
        step["stroke"] = moved;
        // Converts frames to seconds at 60 a second: a delay of 3 adds 0.05.
        if (step.contains("at") && step["at"].is_number())
            step["at"] = step["at"].get<double>() + trial.delayFrames / 60.0;
    }
    return out;
}

nlohmann::json StrokeScript(const std::vector<Vec2>& points, double at, double duration) {
    nlohmann::json stroke = nlohmann::json::array();
    for (Vec2 p : points)
        stroke.push_back({std::round(static_cast<double>(p.x) * 100) / 100,
                          std::round(static_cast<double>(p.y) * 100) / 100});
    return {{"after", "scene_loaded:GamePlay"},
            {"steps", nlohmann::json::array({{{"at", at}, {"stroke", stroke}, {"duration", duration}}})}};
}

// Length 4 gives 0.7 seconds; from length 8 on, the 1.2 cap holds.
double StrokeDuration(double length) {
    // About eight units a second, never a flick shorter than a fifth of a second.
    return std::round(std::clamp(0.2 + length / 8.0, 0.2, 1.2) * 100) / 100;
}

// Fewer than two points give 0.
double PolylineLength(const std::vector<Vec2>& points) {
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return total;
}

}  // namespace pv
