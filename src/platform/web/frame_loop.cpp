// The browser's side of the run loop.
#include "platform/web/frame_loop.h"

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>

namespace pv::web {

namespace {

struct FrameLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    EM_ASM({ Module.pvFrameLoop = false; });
    int code = loop->finish();
    delete loop;
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, code);
}

}  // namespace

void StartFrameLoop(bool headless, std::function<bool()> frame, std::function<int()> finish) {
    auto* loop = new FrameLoop{std::move(frame), std::move(finish)};
    // No simulated infinite loop: the caller returns normally and its locals are gone by the first frame,
    // so everything a frame needs is owned by the loop.
    EM_ASM({ Module.pvFrameLoop = true; });
    emscripten_set_main_loop_arg(OneFrame, loop, 0, 0);
    if (headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

}  // namespace pv::web
