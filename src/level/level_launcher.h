// The landing of the menu scene until the menu screens exist: applies the hard and boss unlock rules,
// closes the loading popup, and lets a button start the selected level of a mode.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace pv {

class LevelLauncher : public Component, public UiMessageReceiver {
public:
    void Start() override;
    // "Play" with the mode number (0 normal, 1 hard, 2 boss; default normal).
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override;
};

}  // namespace pv
