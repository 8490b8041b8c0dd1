// Installs the audio module into a world and registers its component types.
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

void RegisterAudioTypes(TypeRegistry& types);
// Adds the audio module with every synthesised clip by name; headless runs stay silent (no device opened,
// nothing synthesised).
void InstallAudio(World& world, const PlatformConfig& config);

}  // namespace pv
