// Lets a button show or hide a popup from scene data: bind {"target": popup, "method": "Hide"}.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace pv {

class PopupSwitch : public Component, public UiMessageReceiver {
public:
    bool OnUiMessage(std::string_view method, const nlohmann::json&) override {
        if (method == "Show")
            gameObject()->SetActive(true);
        else if (method == "Hide")
            gameObject()->SetActive(false);
        else
            return false;
        return true;
    }
};

}  // namespace pv
