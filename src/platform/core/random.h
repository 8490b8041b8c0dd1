// The run's one seeded random generator, with the ranges the game uses.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace pv {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t NextU32();
    float Value();                      // 0 to 1, both included
    float Range(float min, float max);  // min to max, both included
    int Range(int min, int max);        // min included, max excluded; min when max <= min
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

private:
    uint64_t seed_ = 1;
    uint64_t state_[2] = {0, 0};
};

}  // namespace pv
