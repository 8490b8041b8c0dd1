// The dog's water sensor.
#include "actors/dog/drown_dog.h"

#include "actors/dog/dog_controller.h"
#include "platform/physics/collider2d.h"

namespace pv {

// Forwards water overlap only when swiming has the opposite value, so a dog already swimming is
// not told again each physics step.
void DrownDog::OnTriggerStay2D(Collider2D& other) {
    if (dog && other.gameObject()->tag() == "Water" && !dog->swiming) dog->setDrowning(true);
}

void DrownDog::OnTriggerExit2D(Collider2D& other) {
    if (dog && other.gameObject()->tag() == "Water" && dog->swiming) dog->setDrowning(false);
}

}  // namespace pv
