// Short notices to the player about the profile and the level data, in each interface language.
#pragma once

#include <string_view>

namespace pv {

// A language without its own text gets that of language 0.
// Progress cannot be saved (it is kept for this run only).
std::string_view SaveFailedText(int language);
// The level's data is broken; the player is taken back to the map.
std::string_view LevelBrokenText(int language);

}  // namespace pv
