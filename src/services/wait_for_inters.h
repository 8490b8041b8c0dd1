// Interstitial pacing: after an interstitial closes, the next may show only once `desTime` seconds of game
// time (physics steps) have passed, so a paused game does not count.
#pragma once

#include "platform/core/component.h"

namespace pv {

class WaitForInters : public Component {
public:
    static WaitForInters* instance;
    // Replaced by the remote "TIME_FOR_INTER" after a successful fetch.
    static float desTime;

    float startingTime = 0;
    bool ready = true;  // the first interstitial of a run is not held back

    bool Ready() const { return ready; }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void restart();
};

}  // namespace pv
