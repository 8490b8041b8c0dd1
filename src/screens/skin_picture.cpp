// SkinPicture: polls the worn skin once a frame (a string compare), so no screen has to tell it.
#include "screens/skin_picture.h"

#include "platform/ui/image.h"
#include "progress/pref_manager.h"

namespace pv {

void SkinPicture::Refresh() {
    PrefManager* pref = PrefManager::pref;
    const SkinData* worn = pref ? pref->CurrentSkin() : nullptr;
    if (!worn || worn->id == shown_) return;
    auto* image = GetComponent<Image>();
    if (image && image->SetSprite(prefix + worn->id)) shown_ = worn->id;
}

}  // namespace pv
