// Analytics events through the world's service clients; a world without them still shows each event in
// its event log, and nothing here can fail towards the game.
#include "services/log_event_manager.h"

#include <cmath>

#include "platform/services/service_clients.h"

namespace pv {
namespace {

void Send(World& world, const std::string& name, const std::vector<AnalyticsParameter>& params) {
    if (auto* clients = world.GetModule<ServiceClients>())
        clients->analytics().LogEvent(name, params);
    else
        AnalyticsClient::Echo(world.events(), name, params);
}

}  // namespace

void LogEventManager::TrackEvent(World& world, const std::string& eventName) {
    Send(world, eventName, {});
}

void LogEventManager::OnPaidEvent(World& world, const std::string& /*adUnitId*/,
                                  const AdInfo& impressionData) {
    double revenue = std::isfinite(impressionData.revenue) ? impressionData.revenue : 0.0;
    Send(world, "ad_impression",
         {
             {"ad_platform", std::string(kMediationVendor)},
             {"ad_source", impressionData.networkName},
             {"ad_unit_name", impressionData.adUnitIdentifier},
             {"ad_format", impressionData.format},
             {"value", revenue},
             {"currency", std::string("USD")},
         });
}

}  // namespace pv
