// The king and the red bee: the large special bees that leave the first hive and chase like a normal bee,
// a little slower, and vanish without a blast where a normal bee would die.
#pragma once

#include "actors/bees/bee_controller.h"

namespace pv {

class HardBeeController : public BeeController {
public:
    HardBeeController();

    void Fields(FieldVisitor& f) override;
    void _dying() override;

protected:
    Vec3 FacingScale(Vec3 scale, float beeX, float targetX) const override;
};

}  // namespace pv
