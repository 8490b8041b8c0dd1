// Component types of the dog.
#include "actors/dog/register.h"

#include "actors/dog/change_dog_face.h"
#include "actors/dog/check_bee_near_dog.h"
#include "actors/dog/dog_controller.h"
#include "actors/dog/drown_dog.h"

namespace pv {

// Ties the dog's component classes to text names in the type registry; the names are literals and
// do not follow a renamed class.
void RegisterDogTypes(TypeRegistry& types) {
    types.Add<DogController>("DogController");
    types.Add<ChangeDogFace>("ChangeDogFace");
    types.Add<CheckBeeNearDog>("CheckBeeNearDog");
    types.Add<DrownDog>("DrownDog");
}

}  // namespace pv
