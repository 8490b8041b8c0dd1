// UISetting: the click plays before a switch flips, so switching sound off is still heard.
#include "screens/ui_setting.h"

#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "progress/pref_manager.h"
#include "screens/screen_util.h"
#include "services/audio_manager.h"

namespace pv {

// Lets the player switch music and sound, with the stored profile values deciding which icons
// show. Awake binds the buttons, whose handlers call UpdateMusic or UpdateSound with true to flip
// the value. OnEnable calls the same two methods with false, which only redraws the icons.
void UISetting::Fields(FieldVisitor& f) {
    f("btnMusic", btnMusic);
    f("btnSound", btnSound);
    f("btnBack", btnBack);
    f("icSoundOn", icSoundOn);
    f("icSoundOff", icSoundOff);
    f("icMusicOn", icMusicOn);
    f("icMusicOff", icMusicOff);
    f("uiGameplay", uiGameplay);
}

void UISetting::Awake() {
    // Clears the button before adding the handler, so one tap runs it once even if listeners were
    // attached earlier. An unset button is skipped.
    auto bind = [](Ref<Button>& button, std::function<void()> handler) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(handler));
    };
    bind(btnBack, [this] {
        PlayClickSound(world());
        gameObject()->SetActive(false);
        SetShown(uiGameplay, true);
    });
    bind(btnMusic, [this] {
        PlayClickSound(world());
        UpdateMusic(true);
    });
    bind(btnSound, [this] {
        PlayClickSound(world());
        UpdateSound(true);
    });
}

void UISetting::OnEnable() {
    UpdateMusic(false);
    UpdateSound(false);
}

void UISetting::UpdateMusic(bool updateValue) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // Flipped first and read back on the next line, so playback and icons follow what the profile
    // now holds.
    if (updateValue) pref->SetMusic(!pref->Music());
    bool on = pref->Music();
    // Playback changes only on a tap; merely opening the panel neither restarts nor stops the
    // music.
    if (updateValue && AudioManager::Instance) {
        if (on)
            AudioManager::Instance->PlayMusic("Music");
        else
            AudioManager::Instance->StopMusic();
    }
    SetShown(icMusicOn, on);
    SetShown(icMusicOff, !on);
}

void UISetting::UpdateSound(bool updateValue) {
    // Without a profile there is no value to show, so both icons stay as they were.
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    if (updateValue) pref->SetSound(!pref->Sound());
    bool on = pref->Sound();
    if (on && updateValue) svc::StopSoundEffects(world());
    SetShown(icSoundOn, on);
    SetShown(icSoundOff, !on);
}

}  // namespace pv
