// Keep-alive of the persistent object.
#include "screens/not_destroy_on_load.h"

#include "platform/core/world.h"

namespace pv {

// The surviving component: Awake claims it when empty or dead, and OnDestroy clears it only for
// its owner, so a removed duplicate leaves it set.
NotDestroyOnLoad* NotDestroyOnLoad::d = nullptr;

void NotDestroyOnLoad::Awake() {
    if (!d || !d->IsAlive()) {
        d = this;
        world().DontDestroyOnLoad(gameObject());
        return;
    }
    if (d != this) world().Destroy(gameObject());
}

void NotDestroyOnLoad::OnDestroy() {
    if (d == this) d = nullptr;
}

}  // namespace pv
