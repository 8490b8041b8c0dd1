// Component types of the services folder: audio, the ad gateway and its pacing, analytics, the service
// start-up and the feedback mail.
#pragma once

#include "platform/core/type_registry.h"

namespace pv {

void RegisterServicesTypes(TypeRegistry& types);

}  // namespace pv
