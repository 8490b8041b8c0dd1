// UISelectMap: builds the map tiles once and points at the first map short of stars.
#include "screens/ui_select_map.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/screen_util.h"
#include "screens/ui_map.h"
#include "screens/ui_select_level.h"

namespace pv {

// Shows the maps as a list of tiles, built from the profile at the first activation and kept
// afterwards. OnEnable calls Build once; Build fills the star total, wires the back button,
// creates the tiles and ends with CheckLackStar. That last step walks listMap, so it has to follow
// the loop that fills it.
void UISelectMap::Fields(FieldVisitor& f) {
    f("mapParent", mapParent);
    f("mapPrefab", mapPrefab);
    f("uiBack", uiBack);
    f("uiSelectLevel", uiSelectLevel);
    f("btnBack", btnBack);
    f("txtCurrentStar", txtCurrentStar);
    f("endPrefab", endPrefab);
}

void UISelectMap::OnEnable() {
    if (built_) return;
    built_ = true;
    Build();
}

void UISelectMap::Build() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    if (txtCurrentStar)
        txtCurrentStar->SetText(std::to_string(pref->CurrentStar()) + "/" +
                                std::to_string(pref->Maps.size() * 3));
    if (btnBack) {
        btnBack->onClick.RemoveAllListeners();
        btnBack->onClick.AddListener([this] {
            PlayClickSound(world());
            if (!uiBack) return;
            uiBack->SetActive(true);
            gameObject()->SetActive(false);
        });
    }
    listMap.clear();
    // Whole division drops an unfinished map: 25 entries give 2 tiles, while the star total above
    // still counts 75.
    int totalMap = static_cast<int>(pref->Maps.size() / 10);
    for (int i = 0; i < totalMap && mapPrefab && mapParent; ++i) {
        Object* tile = world().Instantiate(*mapPrefab, mapParent.Get());
        tile->SetActive(true);
        auto* map = tile->GetComponent<UIMap>();
        if (!map) continue;
        map->Initializer(totalMap, i, uiSelectLevel.Get(), gameObject());
        listMap.emplace_back(map);
    }
    // Instantiated after the loop so that it follows the map tiles, and kept out of listMap so
    // that CheckLackStar passes it by.
    if (endPrefab && mapParent) world().Instantiate(*endPrefab, mapParent.Get())->SetActive(true);
    CheckLackStar(pref->lackStar);
}

void UISelectMap::CheckLackStar(bool lack) {
    // Stops at the first tile whose LackStar returns true; tiles after it are not called.
    for (auto& map : listMap)
        if (map && map->LackStar(lack)) break;
}

}  // namespace pv
