// Builds a world with every platform module installed and every component type registered.
#pragma once

#include <memory>
#include <string>

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

void RegisterAllTypes(TypeRegistry& types);
// Null with `error` set when the world cannot be made (for example, no save folder can be created).
// An empty save folder keeps the profile in memory and writes nothing to disk.
std::unique_ptr<World> CreateGameWorld(const PlatformConfig& config, std::string& error);

}  // namespace pv
