// Registration of the rig components and installation of the rig module.
#include "platform/rig/register.h"

#include "platform/rig/rig_module.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

void RegisterRigTypes(TypeRegistry& types) {
    types.Add<SkeletonAnimation>("SkeletonAnimation");
    types.Add<SkeletonGraphic>("SkeletonGraphic");
}

void InstallRig(World& world, const PlatformConfig& config) {
    if (!world.GetModule<RigModule>()) world.AddModule<RigModule>(world, config.dataDir / "rigs");
}

}  // namespace pv
