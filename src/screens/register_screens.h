// Component types of the menus and screens, by name for the data files.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterScreensTypes(TypeRegistry& types);

}  // namespace pv
