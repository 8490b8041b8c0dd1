// Component types of the level play.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterLevelTypes(TypeRegistry& types);

}  // namespace pv
