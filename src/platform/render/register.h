// Render component types and the installation of the renderer with its input and device modules.
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

class RenderModule;

// Camera, SpriteRenderer, SpriteMask, LineRenderer, TextMesh.
void RegisterRenderTypes(TypeRegistry& types);
// Adds the input module, the device module and the render module (in that order, so input events are
// pumped before anything reads them); windowed runs open the window here. Null with a logged error when
// the window cannot be opened.
RenderModule* InstallRender(World& world, const PlatformConfig& config);

}  // namespace pv
