// The trigger area on a push machine's spiked head: the drawn line caught on the spike slows the machine.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class PushMachine;

class SpikePushMachine : public Component {
public:
    Ref<PushMachine> parent;

    void Fields(FieldVisitor& f) override { f("parent", parent); }
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace pv
