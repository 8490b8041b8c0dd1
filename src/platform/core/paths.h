// Where things live: the read-only game data and the player's save folder.
#pragma once

#include <filesystem>
#include <string>

namespace pv {

// The data folder: `override` when given, else "data" next to the executable, else the install tree's
// share/pelvoran found from the executable's folder, else the source tree's data folder of this build.
std::filesystem::path FindDataDir(const std::string& override = "");
// The save folder: `override` when given (created if missing), else the platform's preference folder.
// Set by the app at start-up from SDL_GetPrefPath, so this module needs no SDL.
std::filesystem::path SaveDir();
void SetSaveDir(const std::filesystem::path& dir);

}  // namespace pv
