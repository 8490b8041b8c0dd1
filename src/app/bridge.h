// Where the app meets the platform's input, UI, window and renderer: scripted steps, quitting, screenshots.
#pragma once

#include <string>

#include "app/script.h"
#include "platform/core/world.h"

namespace pv {

// Applies one script step through the same input and UI interfaces that real fingers drive; false with
// `error` when it cannot (no such object, not a control, no camera).
bool ApplyScriptStep(World& world, const ScriptStep& step, std::string& error);
// The object at "root/child/..." among the scene's and the persistent roots, active or not.
Object* FindByPath(World& world, const std::string& path);
bool WindowQuitRequested(World& world);
bool SaveRunScreenshot(World& world, const std::string& path, std::string& error);

}  // namespace pv
