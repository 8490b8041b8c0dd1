// Component types of the bees.
#include "actors/bees/register.h"

#include "actors/bees/bee_bullet.h"
#include "actors/bees/bee_controller.h"
#include "actors/bees/bee_controller2.h"
#include "actors/bees/beehold_check.h"
#include "actors/bees/green_bee.h"
#include "actors/bees/hard_bee_controller.h"

namespace pv {

// Ties the bee component classes to text names in the type registry; the names are literals,
// spelled apart from the classes, so renaming a class leaves its registered name as it was.
void RegisterBeeTypes(TypeRegistry& types) {
    types.Add<BeeController>("BeeController");
    types.Add<BeeController2>("BeeController2");
    types.Add<HardBeeController>("HardBeeController");
    types.Add<GreenBee>("GreenBee");
    types.Add<BeeBullet>("BeeBullet");
    types.Add<beeholdCheck>("beeholdCheck");
}

}  // namespace pv
