// The interstitial pacing timer.
#include "services/wait_for_inters.h"

#include "platform/core/world.h"

namespace pv {

WaitForInters* WaitForInters::instance = nullptr;
float WaitForInters::desTime = 35;

void WaitForInters::Awake() {
    // A second copy of the persistent object dies at once; the timer in charge keeps its count.
    if (!instance) instance = this;
}

void WaitForInters::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WaitForInters::FixedUpdate() {
    if (ready) return;
    startingTime += world().time().deltaTime;
    if (startingTime >= desTime) ready = true;
}

void WaitForInters::restart() {
    ready = false;
    startingTime = 0;
}

}  // namespace pv
