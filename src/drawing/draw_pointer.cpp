// The draw pointer follows the finger without the drawing offsets, only while a line may be drawn.
#include "drawing/draw_pointer.h"

#include "drawing/drawing_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace pv {

// Places the marker at the finger's world position and, as a separate step, decides whether its
// renderers show. Both steps ask DrawingManager::InDrawingPhase, so once a line is recorded the
// marker stops moving and its renderers are switched off.
void DrawPointer::Update() {
    if (!DrawingManager::InDrawingPhase()) return;
    auto* input = world().GetModule<InputModule>();
    Camera* cam = Camera::Main(world());
    if (!input || !cam) return;
    Vec2 finger = cam->ScreenToWorldPoint(input->mousePosition());
    // Only x and y come from the finger; the marker keeps its own depth.
    float z = transform().position().z;
    transform().SetPosition({finger.x, finger.y, z});
}

void ShowWhilePressed::LateUpdate() {
    auto* input = world().GetModule<InputModule>();
    bool show = input && input->GetMouseButton(0) && DrawingManager::InDrawingPhase();
    std::vector<Renderer*> renderers;
    gameObject()->GetComponents<Renderer>(renderers);
    for (Renderer* r : renderers)
        if (r->enabled() != show) r->SetEnabled(show);
}

}  // namespace pv
