// What every hazard asks of the level: its phase flags, and the event line a replay shows.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace pv {

namespace hazard {

bool Playing();
bool Won();
bool Preparing();

// One headless event line of kind "hazard": `name` says what happened, to `by` (the hazard's object) and,
// when there is one, to `other`.
void Report(Component& by, const std::string& name, const Object* other = nullptr);

}  // namespace hazard
}  // namespace pv
