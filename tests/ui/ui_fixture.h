// A headless world with the renderer, input, tweens and UI, and helpers to build UI trees in code.
#pragma once

#include <gtest/gtest.h>

#include "platform/input/input_module.h"
#include "platform/render/register.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register.h"
#include "platform/ui/ui_module.h"

namespace pv::test {

// Sets up a windowless world, lays out UI elements in it and plays pointer input to them. The
// constructor registers the render and UI types, then installs the modules; tests build a tree
// with MakeCanvas, Rect and Box. The pointer helpers take UI points, convert them to screen
// pixels, inject the event and step the world one frame, so a test can check the result as soon as
// they return.
struct UiWorld {
    World world{7};
    RenderModule* render = nullptr;
    InputModule* input = nullptr;
    UiModule* ui = nullptr;

    explicit UiWorld(Vec2 screen = {1080, 1920}) {
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.windowWidth = static_cast<int>(screen.x);
        config.windowHeight = static_cast<int>(screen.y);
        RegisterRenderTypes(world.types());
        RegisterUiTypes(world.types());
        render = InstallRender(world, config);
        ui = InstallUi(world, config);
        // Input has no install call of its own here, so it is looked up after both installs have
        // run.
        input = world.GetModule<InputModule>();
    }

    Object* MakeCanvas(float match = 0, Object* parent = nullptr) {
        Object* o = world.CreateObject("Canvas", parent);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>();
        o->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        return o;
    }

    static RectTransform* Rect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                               Vec2 sizeDelta) {
        auto* rt = o->GetComponent<RectTransform>();
        // An existing RectTransform is reused, so calling this again lays the same element out
        // anew.
        if (!rt) rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = sizeDelta;
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // A centred element of `size` at `pos` with a white image (so it takes the pointer).
    Object* Box(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = world.CreateObject(name, parent);
        // With anchors and pivot all at the middle, pos runs from the parent's centre to the
        // element's, y up, and size is its full size.
        Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        o->AddComponent<Image>();
        return o;
    }

    // UI point → screen pixels, then a whole press or release through the input module.
    void Press(Vec2 ui) {
        // The parameter hides the member of the same name, hence this->.
        input->InjectPointerDown(this->ui->UiToScreen(ui));
        world.Step(1.0 / 60);
    }
    void Move(Vec2 ui) {
        input->InjectPointerMove(this->ui->UiToScreen(ui));
        world.Step(1.0 / 60);
    }
    void Release(Vec2 ui) {
        input->InjectPointerUp(this->ui->UiToScreen(ui));
        world.Step(1.0 / 60);
    }
    void Click(Vec2 ui) {
        // Press and release fall in separate frames, so a click also moves world time on by 1/30
        // s.
        Press(ui);
        Release(ui);
    }
    void StepSeconds(double seconds, double frame = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += frame)
            world.Step(frame);
    }
};

}  // namespace pv::test
