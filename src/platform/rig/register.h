// Installs the rig player into a world and registers its component types.
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

void RegisterRigTypes(TypeRegistry& types);
// Adds the rig module (rig files from config.dataDir / "rigs").
void InstallRig(World& world, const PlatformConfig& config);

}  // namespace pv
