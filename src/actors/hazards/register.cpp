// Component types of the hazards.
#include "actors/hazards/register.h"

#include "actors/hazards/hazards.h"

namespace pv {

// Registers each hazard component under a string equal to its class name. The class definitions
// come in through hazards.h, so a new hazard needs its header there as well as a line here.
void RegisterHazardTypes(TypeRegistry& types) {
    types.Add<BombController>("BombController");
    types.Add<CrocController>("CrocController");
    types.Add<CrocHolder>("CrocHolder");
    types.Add<CrocCue>("CrocCue");
    types.Add<SpiderController>("SpiderController");
    types.Add<SpiderCol>("SpiderCol");
    types.Add<WoodController>("WoodController");
    types.Add<WaterFloating>("WaterFloating");
    types.Add<FallingStone>("FallingStone");
    types.Add<PushMachine>("PushMachine");
    types.Add<SpikePushMachine>("SpikePushMachine");
    types.Add<Teleport>("Teleport");
    types.Add<CreateLazer>("CreateLazer");
    types.Add<ColliderFixing>("ColliderFixing");
}

}  // namespace pv
