// The menu's home panel: maps, skins, settings and play.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;

class UIGameplay : public Component {
public:
    Ref<Button> btnSelectMap;
    Ref<Button> btnSkin;
    Ref<Button> btnPlay;
    Ref<Button> btnSettings;
    Ref<Object> uiSelectMap;
    Ref<Object> uiSkin;
    Ref<Object> uiSettings;

    void Fields(FieldVisitor& f) override;
    void Awake() override;

    void OnSelectMap();
    void OnSkin();
    void OnSettings();
    void OnPlay();
};

}  // namespace pv
