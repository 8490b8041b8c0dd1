// Component: enabling, and the sequences a component owns.
#include "platform/core/component.h"

#include "platform/core/world.h"

namespace pv {

// Forwards enabling to the world and timed work to the world's scheduler, with this component as
// the owner. The flag is stored even while the object is detached or inactive; the world hears of
// a change only when the component is alive on an active object.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->world() || !object_->activeInHierarchy() || !IsAlive()) return;
    if (enabled)
        object_->world()->OnComponentActivated(this);
    else
        object_->world()->OnComponentDeactivated(this);
}

SequenceId Component::StartSequence(Task task) {
    // Without a world, or once dead, the task is dropped unstarted.
    if (!HasWorld() || !IsAlive()) return 0;
    return world().scheduler().Start(this, std::move(task));
}

void Component::StopSequence(SequenceId id) {
    if (HasWorld()) world().scheduler().Stop(id);
}

void Component::StopAllSequences() {
    if (HasWorld()) world().scheduler().StopOwner(this);
}

SequenceId Component::Invoke(std::function<void()> fn, double seconds, bool realtime) {
    if (!HasWorld() || !IsAlive()) return 0;
    return world().scheduler().Delay(this, seconds, realtime, std::move(fn));
}

}  // namespace pv
