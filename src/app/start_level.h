// --start-level MODE:N: once the first scene is up, select that level and go straight into the level scene.
#pragma once

#include <string>

#include "platform/core/world.h"

namespace pv {

struct StartLevelRequest {
    int mode = 0;  // 0 normal, 1 hard, 2 boss
    int level = 1;
    // When set, the template played in that level's place ("levels/pending/011"): a level waiting for its
    // map is played with the numbers of the place it stands in for.
    std::string map;
};

bool ParseStartLevel(const std::string& text, StartLevelRequest& out, std::string& error);
void InstallStartLevel(World& world, const StartLevelRequest& request);

}  // namespace pv
