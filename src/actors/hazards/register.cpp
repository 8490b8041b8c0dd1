// Component types of the hazards.
#include "actors/hazards/register.h"

#include "actors/hazards/hazards.h"

namespace pv {

void RegisterHazardTypes(TypeRegistry& types) {
    types.Add<PushMachine>("PushMachine");
    types.Add<SpiderController>("SpiderController");
    types.Add<BombController>("BombController");
}

}  // namespace pv
