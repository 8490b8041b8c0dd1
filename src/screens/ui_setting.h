// The menu's settings panel: music and sound switches, each an on/off icon pair, and a back button.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;

class UISetting : public Component {
public:
    Ref<Button> btnMusic;
    Ref<Button> btnSound;
    Ref<Button> btnBack;
    Ref<Object> icSoundOn;
    Ref<Object> icSoundOff;
    Ref<Object> icMusicOn;
    Ref<Object> icMusicOff;
    Ref<Object> uiGameplay;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    // The icons are read from the profile at every showing, so they never drift from the store.
    void OnEnable() override;

    void UpdateMusic(bool updateValue);
    void UpdateSound(bool updateValue);
};

}  // namespace pv
