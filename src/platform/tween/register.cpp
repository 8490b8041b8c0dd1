// Tween module installation.
#include "platform/tween/register.h"

#include "platform/tween/tween.h"

namespace pv {

void RegisterTweenTypes(TypeRegistry& /*types*/) {}

TweenModule* InstallTween(World& world, const PlatformConfig& /*config*/) {
    return &Tweens(world);
}

}  // namespace pv
