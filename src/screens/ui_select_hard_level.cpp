// ModeLevelGrid with its hard and boss forms: a tile is open for each stored entry, passed when non-zero.
#include "screens/ui_select_hard_level.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "progress/pref_manager.h"
#include "screens/ui_hard_level.h"

namespace pv {

// Builds one tile per level of a mode from two sources the subclass supplies, LevelCount and
// Stars. The first OnEnable binds the back button and calls Initializer; calling Initializer again
// rebuilds the grid from the current profile, replacing the old tiles.
void ModeLevelGrid::Fields(FieldVisitor& f) {
    f("levels", levels);
    f("levelParent", levelParent);
    f("levelPrefab", levelPrefab);
    f("uiBack", uiBack);
    f("btnBack", btnBack);
}

void ModeLevelGrid::OnEnable() {
    // Later activations reuse the tiles without rereading the star list.
    if (built_) return;
    built_ = true;
    if (btnBack) {
        btnBack->onClick.RemoveAllListeners();
        btnBack->onClick.AddListener([this] {
            if (uiBack) uiBack->SetActive(true);
            gameObject()->SetActive(false);
        });
    }
    Initializer();
}

void ModeLevelGrid::Initializer() {
    for (auto& tile : levels)
        if (tile) world().Destroy(tile->gameObject());
    levels.clear();
    PrefManager* pref = PrefManager::pref;
    if (!pref || !levelPrefab || !levelParent) return;
    const std::vector<int>& stars = Stars(*pref);
    size_t count = LevelCount(*pref);
    for (size_t i = 0; i < count; ++i) {
        Object* o = world().Instantiate(*levelPrefab, levelParent.Get());
        o->SetActive(true);
        auto* tile = o->GetComponent<ModeLevelTile>();
        if (!tile) continue;
        // The star list may be shorter than the level count, so this test also guards the read
        // below: five levels with stars 1 and 0 give tile 1 passed, tile 2 open and tiles 3 to 5
        // locked.
        bool unlock = i < stars.size();
        bool passed = unlock && stars[i] != 0;
        tile->Initializer(static_cast<int>(i) + 1, unlock, passed);
        levels.emplace_back(tile);
    }
}

size_t UISelectHardLevel::LevelCount(const PrefManager& pref) const {
    return pref.HardMaps.size();
}
const std::vector<int>& UISelectHardLevel::Stars(const PrefManager& pref) const {
    return pref.HardMapStars;
}

}  // namespace pv
