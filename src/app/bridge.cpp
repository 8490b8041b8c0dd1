// Bridge from the run loop to the platform modules.
#include "app/bridge.h"

#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace pv {

// Turns script steps into input on a world, and looks up the objects they name. ApplyScriptStep
// handles keys and taps directly, while pointer steps first go through ToScreen to become screen
// points. For a path such as "Canvas/Panel/Play", FindByPath matches "Canvas" against the living
// roots, scene roots first, and searches below it for "Panel/Play". When a root of that name lacks
// the child, the search goes on to the next root, so duplicate root names are allowed.
Object* FindByPath(World& world, const std::string& path) {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (auto* list : {&world.roots(), &world.persistentRoots()}) {
        for (auto& r : *list) {
            if (r->name != root || !r->IsAlive()) continue;
            if (slash == std::string::npos) return r.get();
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

namespace {
// World points go through the main camera, others through the renderer's reference view. On
// failure the error is set and the screen point is left untouched.
bool ToScreen(World& world, const ScriptStep& step, Vec2& screen, std::string& error) {
    if (step.world) {
        Camera* cam = Camera::Main(world);
        if (!cam) {
            error = "a world point needs a camera in the scene";
            return false;
        }
        screen = cam->WorldToScreenPoint(step.point);
        return true;
    }
    auto* render = world.GetModule<RenderModule>();
    if (!render) {
        error = "no renderer";
        return false;
    }
    screen = render->ScreenView().ReferenceToScreen(step.point);
    return true;
}
}  // namespace

// Only injects input; the world reacts when it is next stepped, so the caller applies steps before
// the frame that should see them.
bool ApplyScriptStep(World& world, const ScriptStep& step, std::string& error) {
    auto* input = world.GetModule<InputModule>();
    if (!input) {
        error = "no input module";
        return false;
    }
    switch (step.kind) {
        case ScriptStep::Kind::Key:
            input->InjectKey(step.target, step.down);
            return true;
        case ScriptStep::Kind::Tap: {
            Object* o = FindByPath(world, step.target);
            if (!o) {
                error = "tap: no object '" + step.target + "'";
                return false;
            }
            // A finger's press and release at the control's centre, through the same input as any
            // pointer: whatever is drawn over it (an ad, the banner) takes the tap as it would a finger's.
            Vec2 screen;
            std::string why;
            // Fails with a reason when no tap point can be given for the object, and then nothing
            // is injected.
            if (!UiTapPoint(world, o, screen, why)) {
                error = "tap: " + why;
                return false;
            }
            input->InjectPointerDown(screen);
            input->InjectPointerUp(screen);
            return true;
        }
        // The pointer kinds share the conversion below, so they leave the switch here.
        default:
            break;
    }
    Vec2 screen;
    // Converted before any injection, so a failed step sends no pointer event.
    if (!ToScreen(world, step, screen, error)) return false;
    if (step.kind == ScriptStep::Kind::PointerDown) input->InjectPointerDown(screen);
    if (step.kind == ScriptStep::Kind::PointerMove) input->InjectPointerMove(screen);
    if (step.kind == ScriptStep::Kind::PointerUp) input->InjectPointerUp(screen);
    return true;
}

bool WindowQuitRequested(World& world) {
    return QuitRequested(world);
}

bool SaveRunScreenshot(World& world, const std::string& path, std::string& error) {
    return SaveScreenshot(world, path, error);
}

}  // namespace pv
