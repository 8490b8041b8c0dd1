// Start-up of the service clients: the dependency check, crash reporting, the remote-configuration
// defaults, the fetch and activation of the remote values, and applying them (the interstitial pause and
// the Boss-mode offer). Runs by itself when its object is created.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace pv {

class ServiceBootstrap : public Component {
public:
    static constexpr const char* kTimeForInter = "TIME_FOR_INTER";
    static constexpr const char* kBeeBoss = "BEE_BOSS";
    static constexpr int kDefaultTimeForInter = 45;
    static constexpr int kMaxTimeForInter = 3600;

    void Awake() override;

    // The steps after the dependency check, each on the main thread. They need only the world, so a
    // start-up outlives the object that began it (a scene load may replace it before the fetch ends).
    static void StartRemoteConfig(World& world);
    static void ApplyRemoteValues(World& world);
};

}  // namespace pv
