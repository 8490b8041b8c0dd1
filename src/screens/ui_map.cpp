// UIMap: a map is open when it is the first, or when the stars suffice and the previous map is finished.
#include "screens/ui_map.h"

#include <numeric>

#include "platform/core/world.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"
#include "screens/screen_util.h"
#include "screens/ui_select_level.h"

namespace pv {

// Shows one map of ten levels as open or locked and opens its level list on tap. Initializer
// decides the state through MapOpen, keeps it in Locking and binds the tap; OnTap and LackStar
// later rely on that flag, so they reflect the stars at the last Initializer call, not the present
// ones. mapIndex counts from zero, while the star lists are keyed from one.
void UIMap::Fields(FieldVisitor& f) {
    f("btnMap", btnMap);
    f("txtMapTitle", txtMapTitle);
    f("txtStarUnlock", txtStarUnlock);
    f("txtCurrentStar", txtCurrentStar);
    f("animLackStar", animLackStar);
    f("goUnlock", goUnlock);
    f("pnlStar", pnlStar);
    f("Locking", Locking);
}

namespace {

bool MapOpen(PrefManager& pref, int mapIndex) {
    if (mapIndex == 0) return true;
    if (pref.CurrentStar() < 10 * mapIndex) return false;
    // Keys count from one, so mapIndex itself is the previous map's key. Map index 2 needs 20
    // stars and, under key 2, ten entries with the tenth at least 1; a shorter or missing list
    // keeps it locked.
    auto previous = pref.MapStars.find(mapIndex);
    return previous != pref.MapStars.end() && previous->second.size() == 10 && previous->second[9] >= 1;
}

}  // namespace

void UIMap::Initializer(int totalMap, int mapIndex, UISelectLevel* uiSelectLevel, Object* uiCurrent) {
    uiSelectLevel_.Reset(uiSelectLevel);
    uiCurrent_.Reset(uiCurrent);
    if (txtMapTitle)
        txtMapTitle->SetText(std::to_string(10 * mapIndex + 1) + " - " + std::to_string(10 * mapIndex + 10));
    if (txtStarUnlock) txtStarUnlock->SetText(std::to_string(10 * mapIndex));
    // Locked until proven open, which also covers a missing profile.
    Locking = true;
    PrefManager* pref = PrefManager::pref;
    if (pref && MapOpen(*pref, mapIndex)) {
        int stars = 0;
        // A map that is open but has no list yet shows 0 stars.
        if (auto own = pref->MapStars.find(mapIndex + 1); own != pref->MapStars.end())
            stars = std::accumulate(own->second.begin(), own->second.end(), 0);
        if (txtCurrentStar) txtCurrentStar->SetText(std::to_string(stars) + "/30");
        Locking = false;
        SetShown(goUnlock, false);
        SetShown(pnlStar, true);
        // Runs on each setup of an open map, not just the first time it opens.
        pref->UnlockNewMap(mapIndex);
    } else {
        SetShown(goUnlock, true);
        SetShown(pnlStar, false);
    }
    if (!btnMap) return;
    btnMap->onClick.RemoveAllListeners();
    btnMap->onClick.AddListener([this, totalMap, mapIndex] { OnTap(totalMap, mapIndex); });
}

void UIMap::OnTap(int totalMap, int mapIndex) {
    PlayClickSound(world());
    // A locked map has no star list; its lock overlay covers the button, and this guard keeps a tap
    // that gets through anyway from opening an empty level list.
    if (Locking) return;
    PrefManager* pref = PrefManager::pref;
    SetShown(uiCurrent_, false);
    if (uiSelectLevel_) {
        uiSelectLevel_->gameObject()->SetActive(true);
        if (pref) uiSelectLevel_->Initializer(pref->GetLevelData(mapIndex + 1), 10, totalMap, mapIndex);
    }
    if (MainMenu::main) MainMenu::main->ShowLackOfStar(false);
}

bool UIMap::LackStar(bool th) {
    if (th && Locking) {
        if (animLackStar) animLackStar->Play("LackStar");
        return true;
    }
    if (animLackStar) animLackStar->Play("Normal");
    return false;
}

}  // namespace pv
