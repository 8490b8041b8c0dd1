// UISelectLevel: rebuilt at every map tap; the old tiles go at the end of the frame.
#include "screens/ui_select_level.h"

#include <numeric>

#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_tweens.h"
#include "progress/pref_manager.h"
#include "screens/local_texts.h"
#include "screens/ui_level.h"

namespace pv {

// Fills the level list of the tapped map: star totals, level range, two progress bars and one tile
// per level. Initializer does this in one pass and can run again on the same panel. It takes the
// overall totals from PrefManager and the map's own numbers from levelData, restarts the bar
// tweens, then swaps the tiles held in levels for new ones. The length of levelData says how many
// levels are open, and its values are their stars. Awake wires the back button, and OnDestroy
// stops the bar tweens.
void UISelectLevel::Fields(FieldVisitor& f) {
    f("levels", levels);
    f("levelParent", levelParent);
    f("levelPrefab", levelPrefab);
    f("uiBack", uiBack);
    f("btnBack", btnBack);
    f("imgStarFill", imgStarFill);
    f("imgUnlockFill", imgUnlockFill);
    f("txtTotalStar", txtTotalStar);
    f("txtTotalStarInMap", txtTotalStarInMap);
    f("txtUnlock", txtUnlock);
    f("txtLevel", txtLevel);
    f("engFont", engFont);
    f("otherFont", otherFont);
    f("viFont", viFont);
    f("starFillDuration", starFillDuration);
    f("unlockFillDuration", unlockFillDuration);
}

void UISelectLevel::Awake() {
    if (!btnBack) return;
    btnBack->onClick.RemoveAllListeners();
    btnBack->onClick.AddListener([this] {
        if (uiBack) uiBack->SetActive(true);
        gameObject()->SetActive(false);
    });
}

void UISelectLevel::OnDestroy() {
    if (!HasWorld()) return;
    if (imgStarFill) Tweens(world()).KillAll(*imgStarFill);
    if (imgUnlockFill) Tweens(world()).KillAll(*imgUnlockFill);
}

void UISelectLevel::Initializer(const std::vector<int>& levelData, int totalLevel, int totalMap,
                                int mapIndex) {
    (void)totalMap;
    PrefManager* pref = PrefManager::pref;
    // s sums the stars won in this map and c counts its opened levels: {3, 2} gives s = 5 and c =
    // 2.
    int s = std::accumulate(levelData.begin(), levelData.end(), 0);
    int c = static_cast<int>(levelData.size());
    int language = CurrentLanguage(world());
    std::string word = LevelListWord(language);
    const std::string& font = PickFont(LevelListFont(language), engFont, otherFont, viFont);
    int allStars = pref ? static_cast<int>(pref->Maps.size()) * 3 : 0;
    if (txtTotalStar)
        txtTotalStar->SetText(std::to_string(pref ? pref->CurrentStar() : 0) + "/" +
                              std::to_string(allStars));
    if (txtTotalStarInMap)
        txtTotalStarInMap->SetText(std::to_string(s) + "/" + std::to_string(totalLevel * 3));
    if (txtLevel) {
        txtLevel->SetFont(font);
        // mapIndex counts from 0, so 2 reads as 21-30.
        txtLevel->SetText(word + std::to_string(10 * mapIndex + 1) + "-" +
                          std::to_string(10 * mapIndex + 10));
    }
    if (txtUnlock) txtUnlock->SetText(std::to_string(c) + "/" + std::to_string(totalLevel));

    // Keeps the divisions below away from zero. With ten levels, s = 5 and c = 2 fill the bars to
    // 5/30 and 2/10.
    if (totalLevel > 0) {
        // A quick second tap must not leave two tweens fighting over one bar.
        if (imgStarFill) {
            Tweens(world()).KillAll(*imgStarFill);
            TweenFill(*imgStarFill, static_cast<float>(s) / static_cast<float>(totalLevel * 3),
                      starFillDuration);
        }
        if (imgUnlockFill) {
            Tweens(world()).KillAll(*imgUnlockFill);
            TweenFill(*imgUnlockFill, static_cast<float>(c) / static_cast<float>(totalLevel),
                      unlockFillDuration);
        }
    }

    for (auto& tile : levels)
        if (tile) world().Destroy(tile->gameObject());
    // Emptied before new tiles are added, so positions in the list start at 0 again and line up
    // with levelData.
    levels.clear();

    for (int i = 0; i < totalLevel && levelPrefab && levelParent; ++i) {
        Object* o = world().Instantiate(*levelPrefab, levelParent.Get());
        o->SetActive(true);
        auto* tile = o->GetComponent<UILevel>();
        if (!tile) continue;
        int index = 10 * mapIndex + i;
        // For mapIndex 2 and i = 3 this passes 23, 24, the open flag, 3 and 2. The last value runs
        // 0, 1, 1, 2, 2, 3 over the first six tiles.
        tile->Initializer(index, index + 1, i < c, i, (i + 1) / 2);
        levels.emplace_back(tile);
        if (i < c) {
            if (tile->goUnlock) tile->goUnlock->SetActive(false);
            tile->UnlockStar(levelData[static_cast<size_t>(i)]);
        }
    }
    for (int i = c; i < static_cast<int>(levels.size()); ++i)
        if (levels[static_cast<size_t>(i)]) levels[static_cast<size_t>(i)]->UnlockStar(0);
}

}  // namespace pv
