// Banner: plays the star sound when its object's bound event fires (a rig event or a control's handler).
#pragma once

#include <string>

#include "platform/core/component.h"

namespace pv {

class Banner : public Component {
public:
    // The rig event of this object's rig that calls StartSound (empty: only direct calls).
    std::string rigEvent = "StartSound";

    void Fields(FieldVisitor& f) override { f("rigEvent", rigEvent); }
    void Start() override;
    void OnDestroy() override;

    void StartSound();

private:
    int listener_ = 0;
};

}  // namespace pv
