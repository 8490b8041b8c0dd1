// UISelectBossLevel: the boss grid reads the boss templates and the boss star list.
#include "screens/ui_select_boss_level.h"

#include "progress/pref_manager.h"

namespace pv {

size_t UISelectBossLevel::LevelCount(const PrefManager& pref) const {
    return pref.BossMaps.size();
}
const std::vector<int>& UISelectBossLevel::Stars(const PrefManager& pref) const {
    return pref.BossMapStars;
}

}  // namespace pv
