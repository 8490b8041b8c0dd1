// A menu picture of the dog that follows the worn skin: the image shows `prefix` + the worn skin's number
// ("dog/face_" + "3"), and changes as soon as the shop equips another skin.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace pv {

class SkinPicture : public Component {
public:
    std::string prefix = "dog/face_";

    void Fields(FieldVisitor& f) override { f("prefix", prefix); }
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

    const std::string& shown() const { return shown_; }

private:
    void Refresh();
    std::string shown_;
};

}  // namespace pv
