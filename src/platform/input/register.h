// Installs the input module into a world (it has no component types).
#pragma once

#include "platform/core/world.h"

namespace pv {

class InputModule;

void RegisterInputTypes(TypeRegistry& types);
// Returns the world's input module, adding it when missing.
InputModule* InstallInput(World& world);

}  // namespace pv
