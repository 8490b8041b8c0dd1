// Installs the device module into a world (it has no component types).
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

class DeviceModule;

void RegisterDeviceTypes(TypeRegistry& types);
// Returns the world's device module, adding it when missing; reads config.settings["device"].
DeviceModule* InstallDevice(World& world, const PlatformConfig& config);

}  // namespace pv
