// UILevel: the zigzag comes from moving every other right-hand tile one place up among its siblings.
#include "screens/ui_level.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/local_texts.h"
#include "screens/main_menu.h"
#include "screens/screen_util.h"

namespace pv {

// Sets up one tile of the level list and starts its level on tap. Initializer places the tile
// among its siblings, picks and paints a connector, writes the number and binds OpenLevel, while
// UnlockStar and UnlockLevel adjust stars and lock separately. The tile must already have its
// parent, or the reordering is skipped.
void UILevel::Fields(FieldVisitor& f) {
    f("stars", stars);
    f("icStarOpen", icStarOpen);
    f("icStarClose", icStarClose);
    f("icLineOn1", icLineOn1);
    f("icLineOn2", icLineOn2);
    f("icLineOff1", icLineOff1);
    f("icLineOff2", icLineOff2);
    f("line1", line1);
    f("line2", line2);
    f("line3", line3);
    f("line4", line4);
    f("goUnlock", goUnlock);
    f("btnSelectLevel", btnSelectLevel);
    f("txtLevel", txtLevel);
    f("levelthis", levelthis);
    f("lvl", lvl);
    f("engFont", engFont);
    f("otherFont", otherFont);
    f("viFont", viFont);
}

namespace {

void Show(const Ref<Image>& line, bool shown) {
    if (line) line->gameObject()->SetActive(shown);
}

void Paint(const Ref<Image>& line, const SpriteRef& sprite) {
    if (line && sprite) line->SetSprite(sprite);
}

}  // namespace

void UILevel::Initializer(int index, int level, bool unlock, int index2, int totalNext) {
    Transform* parent = gameObject()->transform().parent();
    if (index % 2 != 0 && parent) {
        double n = index2;
        double p = std::pow(-1.0, n);
        // The size of v is index2 halved and rounded down, negative for even index2: 2 gives -1, 3
        // gives 1, 4 gives -2, 5 gives 2. An odd v (index2 2, 3, 6 or 7) puts the tile next to
        // last; otherwise it goes last.
        double v = (p - 2 * p * n - 1) * 0.25;
        int k = parent->childCount();
        gameObject()->transform().SetSiblingIndex(std::fmod(v, 2.0) != 0 ? k - 2 : k - 1);
    }

    if (index2 == 9) {
        for (auto* line : {&line1, &line2, &line3, &line4})
            Show(*line, false);
    } else if (index % 2 != 0) {
        // Odd tiles use line2 or line4 and even ones line3 or line1, split by the parity of
        // totalNext: index 5 with totalNext 3 shows line2, with totalNext 4 line4.
        Show(line1, false);
        Show(line3, false);
        Show(line2, totalNext % 2 != 0);
        Show(line4, totalNext % 2 == 0);
    } else {
        Show(line2, false);
        Show(line4, false);
        Show(line3, totalNext % 2 != 0);
        Show(line1, totalNext % 2 == 0);
    }

    Paint(line1, unlock ? icLineOn1 : icLineOff1);
    Paint(line3, unlock ? icLineOn1 : icLineOff1);
    Paint(line2, unlock ? icLineOn2 : icLineOff2);
    Paint(line4, unlock ? icLineOn2 : icLineOff2);

    // Must precede the label text, which uses the lvl word set here; index 4 reads as that word
    // followed by 5.
    LoadLanguage();
    if (txtLevel) txtLevel->SetText(lvl + std::to_string(index + 1));

    if (btnSelectLevel) {
        btnSelectLevel->SetInteractable(unlock);
        btnSelectLevel->onClick.RemoveAllListeners();
        btnSelectLevel->onClick.AddListener([this] { OpenLevel(); });
    }
    levelthis = level;
}

void UILevel::LoadLanguage() {
    int language = CurrentLanguage(world());
    lvl = LevelTileWord(language, lvl);
    if (txtLevel) txtLevel->SetFont(PickFont(LevelListFont(language), engFont, otherFont, viFont));
}

void UILevel::UnlockStar(int amountStar) {
    // Clamped before the cast, as a negative count would turn into a huge size_t; with three
    // stars, 5 opens three and -1 none.
    size_t open = static_cast<size_t>(std::clamp(amountStar, 0, static_cast<int>(stars.size())));
    for (size_t i = 0; i < stars.size(); ++i)
        Paint(stars[i], i < open ? icStarOpen : icStarClose);
}

void UILevel::UnlockLevel(bool value) {
    // Passing false changes nothing: it does not bring a hidden lock back.
    if (value && goUnlock) goUnlock->SetActive(false);
}

void UILevel::OpenLevel() {
    if (MainMenu::main) MainMenu::main->loadingGame = true;
    PlayClickSound(world());
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    pref->CurrentMode = ModePlay::Normal;
    pref->SetSelectedLevel(levelthis, ModePlay::Normal);
    StartSequence(pref->LoadSlider(1, false, false, false, false));
}

}  // namespace pv
