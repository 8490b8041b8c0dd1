// The dog's water sensor: swimming while water overlaps it, back on land when the water is left.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class DogController;

class DrownDog : public Component {
public:
    Ref<DogController> dog;

    void Fields(FieldVisitor& f) override { f("dog", dog); }
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace pv
