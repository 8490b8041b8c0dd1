// Component types of the player progress.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterProgressTypes(TypeRegistry& types);

}  // namespace pv
