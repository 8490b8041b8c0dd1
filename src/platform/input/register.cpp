// Installs the input module.
#include "platform/input/register.h"

#include "platform/input/input_module.h"

namespace pv {

void RegisterInputTypes(TypeRegistry&) {}

InputModule* InstallInput(World& world) {
    if (auto* m = world.GetModule<InputModule>()) return m;
    return world.AddModule<InputModule>();
}

}  // namespace pv
