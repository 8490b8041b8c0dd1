// Installs the stand-in service clients into a world: analytics, remote configuration and crash
// reporting (ServiceClients), the ad mediation (AdMediation) and what it shows (AdOverlay).
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

// Reads config.settings["services"], ["remote"] and ["ads"]; the save folder holds the analytics table
// and crash reports.
void InstallServices(World& world, const PlatformConfig& config);

}  // namespace pv
