// The analytics sender: plain named events for level progress and ad activity, and "ad_impression" with
// its parameters for every paid ad impression.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/services/ad_mediation.h"

namespace pv {

class LogEventManager : public Component {
public:
    // The analytics client is one per world, so the static senders take the world they report for.
    static void TrackEvent(World& world, const std::string& eventName);
    // `adUnitId` is not used: the unit named inside the impression data is the one reported.
    static void OnPaidEvent(World& world, const std::string& adUnitId, const AdInfo& impressionData);
};

}  // namespace pv
