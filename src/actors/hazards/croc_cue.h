// The level's cue for its crocodile: the walk starts a moment after play starts, the bite shows the eating
// animation, and the end of the level stops the crocodile where it stands.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class CrocController;

class CrocCue : public Component {
public:
    Ref<CrocController> croc;
    float delay = 0;  // seconds after play starts

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;

private:
    enum class Phase { Waiting, Walking, Done };
    Phase phase_ = Phase::Waiting;
    float waited_ = 0;
};

}  // namespace pv
