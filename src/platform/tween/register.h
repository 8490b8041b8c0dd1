// Installs the tween module into a world (it has no component types).
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

class TweenModule;

void RegisterTweenTypes(TypeRegistry& types);
// Returns the world's tween module, adding it when missing.
TweenModule* InstallTween(World& world, const PlatformConfig& config);

}  // namespace pv
