// The browser's side of the run loop: the page owns the thread, so a run hands it one frame at a time.
#pragma once

#include <functional>

namespace pv::web {

// Calls `frame` once per animation frame (headless runs: as often as the page allows, since their clock is
// fixed) until it returns false, then calls `finish` and hands its exit code to the page
// (Module.onRunEnd in web/index.html). Returns at once.
void StartFrameLoop(bool headless, std::function<bool()> frame, std::function<int()> finish);

}  // namespace pv::web
