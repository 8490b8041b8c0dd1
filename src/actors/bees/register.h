// Component types of the bees.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterBeeTypes(TypeRegistry& types);

}  // namespace pv
