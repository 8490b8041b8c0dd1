// The clocks of one world: scaled and unscaled time, frame and fixed steps, the time scale.
#pragma once

#include <cstdint>

namespace pv {

struct TimeState {
    double time = 0;          // scaled game time
    double unscaledTime = 0;  // real time since start (the frame clock in headless runs)
    double fixedTime = 0;     // scaled time of the last fixed step
    float deltaTime = 0;      // frame time, or the fixed step inside a fixed step
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
    double fixedAccumulator = 0;
};

}  // namespace pv
