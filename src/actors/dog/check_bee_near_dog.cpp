// The dog's bee-alert area.
#include "actors/dog/check_bee_near_dog.h"

#include "actors/dog/dog_controller.h"
#include "level/game_controller.h"
#include "platform/physics/collider2d.h"

namespace pv {

void CheckBeeNearDog::OnTriggerEnter2D(Collider2D& other) {
    Object* parent = gameObject()->parent();
    auto* dog = parent ? parent->GetComponent<DogController>() : nullptr;
    GameController* g = GameController::gcon;
    if (!dog || !g || g->victory || !dog->alive || dog->behit || dog->swiming) return;
    if (other.gameObject()->tag() != "Bee" || !g->playing) return;
    float distance = Vec3::Distance(transform().position(), other.transform().position());
    if (dog->SetFaceNear(distance)) {
        dog->enemieNear = true;
    } else {
        // A farther bee calms the dog again; leaving the area changes nothing.
        dog->enemieNear = false;
        dog->SetIdle();
    }
}

}  // namespace pv
