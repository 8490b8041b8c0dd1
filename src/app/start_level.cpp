// Start-level requests.
#include "app/start_level.h"

#include "platform/core/log.h"

namespace pv {

bool ParseStartLevel(const std::string& text, StartLevelRequest& out, std::string& error) {
    size_t colon = text.find(':');
    std::string mode = text.substr(0, colon);
    if (mode == "normal") out.mode = 0;
    else if (mode == "hard") out.mode = 1;
    else if (mode == "boss") out.mode = 2;
    else {
        error = "--start-level: mode must be normal, hard or boss (got '" + mode + "')";
        return false;
    }
    if (colon == std::string::npos) {
        error = "--start-level: expected MODE:N, e.g. normal:3";
        return false;
    }
    try {
        size_t used = 0;
        out.level = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        error = "--start-level: level must be a whole number";
        return false;
    }
    if (out.level < 1) {
        error = "--start-level: levels count from 1";
        return false;
    }
    return true;
}

void InstallStartLevel(World& world, const StartLevelRequest& request) {
    (void)world;
    (void)request;
    LogWarn("--start-level: the level scene is not in this build");
}

}  // namespace pv
