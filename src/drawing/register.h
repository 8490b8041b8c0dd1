// Component types of the line drawing.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterDrawingTypes(TypeRegistry& types);

}  // namespace pv
