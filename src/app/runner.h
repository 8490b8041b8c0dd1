// The game loop around a world: windowed with real time, or headless with a fixed frame clock and a script.
#pragma once

#include <string>

#include "platform/core/platform_config.h"

namespace pv {

struct RunOptions {
    std::string scriptPath;
    std::string until;       // stop at the first event line matching "kind" or "kind:name"
    std::string startLevel;  // "normal:3", "hard:1", "boss:2"
    std::string scene;       // first scene; default "Start"
    double maxSeconds = 0;   // frame-clock seconds; 0: no limit in windowed runs, 600 headless
};

// Runs until the window closes, --until matches or --max-seconds passes. Returns the process exit code.
int RunGame(const PlatformConfig& config, const RunOptions& options);

}  // namespace pv
