// Small helpers the menu screens share: the click sound, showing optional objects, child labels.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace pv {

class Label;

// The platform's standard grey of a locked control.
inline constexpr Color kLockedGrey{0.5f, 0.5f, 0.5f, 1};

// Every menu button handler starts with this.
void PlayClickSound(World& world);
void PlayScreenSound(World& world, const std::string& clip);

// Shows or hides an optional object (unset or destroyed objects are skipped).
void SetShown(const Ref<Object>& o, bool shown);
// The first text label on `o` or below it, active or not.
Label* ChildLabel(Object* o);
void SetChildLabelText(Object* o, const std::string& text);

}  // namespace pv
