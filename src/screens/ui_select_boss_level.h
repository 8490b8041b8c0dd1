// The boss grid.
#pragma once

#include "screens/ui_select_hard_level.h"

namespace pv {

// Supplies the two sources the inherited Initializer reads, level count and stars, and nothing
// else.
class UISelectBossLevel : public ModeLevelGrid {
protected:
    size_t LevelCount(const PrefManager& pref) const override;
    const std::vector<int>& Stars(const PrefManager& pref) const override;
};

}  // namespace pv
