// Installation of the service stand-ins.
#include "platform/services/register.h"

#include "platform/services/ad_mediation.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/service_clients.h"

namespace pv {

// Adds the service modules to the world; the ad mediation must come before the overlay, which is
// constructed with a reference to it.
void InstallServices(World& world, const PlatformConfig& config) {
    world.AddModule<ServiceClients>(world, config);
    auto* ads = world.AddModule<AdMediation>(world, config);
    world.AddModule<AdOverlay>(world, *ads);
}

}  // namespace pv
