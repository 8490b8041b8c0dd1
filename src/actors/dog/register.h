// Component types of the dog.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterDogTypes(TypeRegistry& types);

}  // namespace pv
