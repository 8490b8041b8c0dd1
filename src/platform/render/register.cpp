// Render types and the installation of the renderer with its input and device modules.
#include "platform/render/register.h"

#include "platform/core/log.h"
#include "platform/device/register.h"
#include "platform/input/input_module.h"
#include "platform/input/register.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace pv {

// Joins the render layer to a world in two steps: component classes become known by name, then the
// render module is brought up and lent to the input module as its source of window events.
void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Camera>("Camera");
    types.Add<SpriteRenderer>("SpriteRenderer");
    types.Add<SpriteMask>("SpriteMask");
    types.Add<LineRenderer>("LineRenderer");
    types.Add<TextMesh>("TextMesh");
}

RenderModule* InstallRender(World& world, const PlatformConfig& config) {
    InputModule* input = InstallInput(world);
    InstallDevice(world, config);
    RenderModule* render = world.GetModule<RenderModule>();
    // A module already in the world is reused, and its Init returns at once when its window is
    // open.
    if (!render) render = world.AddModule<RenderModule>(world, config);
    std::string error;
    if (!render->Init(error)) {
        LogError("renderer: " + error);
        return nullptr;
    }
    // The pump captures a bare pointer, so the render module must live as long as the input module
    // may call it.
    input->SetEventPump([render] { render->PumpEvents(); });
    return render;
}

}  // namespace pv
