// Banner: the star sound at half volume, bound to its object's rig events.
#include "services/banner.h"

#include "platform/rig/skeleton_animation.h"
#include "services/audio_manager.h"

namespace pv {
namespace {

// Ties a named rig event on the object to the star sound. Start finds the rig and keeps the
// listener id that OnDestroy needs to unregister; StartSound does nothing while there is no
// AudioManager.
RigControl* RigOf(Object* o) {
    if (auto* a = o->GetComponent<SkeletonAnimation>()) return a;
    if (auto* g = o->GetComponent<SkeletonGraphic>()) return g;
    return nullptr;
}

}  // namespace

void Banner::Start() {
    if (rigEvent.empty()) return;
    if (RigControl* rig = RigOf(gameObject())) {
        // The callback tests this Ref before use instead of relying on a raw this.
        Ref<Banner> self(this);
        listener_ = rig->AddEventListener([self, name = rigEvent](const std::string& e) {
            if (self && e == name) self->StartSound();
        });
    }
}

void Banner::OnDestroy() {
    // Zero means that Start registered no listener.
    if (listener_ == 0) return;
    if (RigControl* rig = RigOf(gameObject())) rig->RemoveEventListener(listener_);
}

void Banner::StartSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Star", 1, 0.5f);
}

}  // namespace pv
