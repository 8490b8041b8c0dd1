// UI component types and the installation of the UI module.
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

class UiModule;

// Canvas, CanvasScaler, CanvasGroup, RectMask, RectTransform, Image, Label, Button, Dropdown, ScrollRect,
// VerticalLayoutGroup, GridLayoutGroup, Animator.
void RegisterUiTypes(TypeRegistry& types);
// Adds the UI module (after the renderer and input, whose overlay hook and pointer it uses) and the tween
// module it animates with; returns the UI module.
UiModule* InstallUi(World& world, const PlatformConfig& config);

}  // namespace pv
