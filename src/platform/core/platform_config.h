// What the app tells every platform module when it installs them into a world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace pv {

struct PlatformConfig {
    bool headless = false;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path saveDir;
    std::string screenshotPath;  // headless: render offscreen so the last frame can be saved
    int windowWidth = 540;
    int windowHeight = 960;
    // Settings of the stand-in services and devices ("ads", "remote", "services", "device"), from
    // --settings FILE; empty means defaults.
    nlohmann::json settings = nlohmann::json::object();
};

}  // namespace pv
