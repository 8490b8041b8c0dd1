// Helpers of the menu screens.
#include "screens/screen_util.h"

#include "level/level_services.h"
#include "platform/ui/label.h"

namespace pv {

// Gives menu screens their click sound, object toggling and child-label text. On a missing target
// SetShown and SetChildLabelText do nothing and ChildLabel answers null, which spares callers the
// check.
void PlayClickSound(World& world) {
    PlayScreenSound(world, "Button_Click_Kimu");
}

void PlayScreenSound(World& world, const std::string& clip) {
    svc::PlaySound(world, clip, 1, 1.0f);
}

void SetShown(const Ref<Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

Label* ChildLabel(Object* o) {
    return o ? o->GetComponentInChildren<Label>(true) : nullptr;
}

void SetChildLabelText(Object* o, const std::string& text) {
    if (Label* l = ChildLabel(o)) l->SetText(text);
}

}  // namespace pv
