// One named object of the run's service settings; anything else reads as an empty object.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/platform_config.h"

namespace pv {

inline nlohmann::json SettingsSection(const PlatformConfig& config, const char* name) {
    if (!config.settings.is_object()) return nlohmann::json::object();
    auto it = config.settings.find(name);
    if (it == config.settings.end() || !it->is_object()) return nlohmann::json::object();
    return *it;
}

}  // namespace pv
