// UI registration and installation.
#include "platform/ui/register.h"

#include "platform/tween/register.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_module.h"

namespace pv {

// Enters the UI component classes in a type registry under their names, and separately installs
// the UI module in a world together with the tween module.
void RegisterUiTypes(TypeRegistry& types) {
    types.Add<Canvas>("Canvas");
    types.Add<CanvasScaler>("CanvasScaler");
    types.Add<CanvasGroup>("CanvasGroup");
    types.Add<RectMask>("RectMask");
    types.Add<RectTransform>("RectTransform");
    types.Add<Image>("Image");
    types.Add<Label>("Label");
    types.Add<Button>("Button");
    types.Add<Dropdown>("Dropdown");
    types.Add<ScrollRect>("ScrollRect");
    types.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.Add<GridLayoutGroup>("GridLayoutGroup");
    types.Add<Animator>("Animator");
}

UiModule* InstallUi(World& world, const PlatformConfig& config) {
    InstallTween(world, config);
    // A repeated install returns the module already there. A second one would add its own draw
    // overlay and route the same pointer again.
    if (auto* ui = world.GetModule<UiModule>()) return ui;
    return world.AddModule<UiModule>(world);
}

}  // namespace pv
