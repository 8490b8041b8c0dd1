// Component types of the hazards.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterHazardTypes(TypeRegistry& types);

}  // namespace pv
