// FreezeMoving acts only in the drawing phase; once a line exists it leaves its body as it last set it.
#include "drawing/freeze_moving.h"

#include "drawing/drawing_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"

namespace pv {

bool FreezeMoving::freeze = false;

void FreezeMoving::Start() {
    rigiThis.Reset(GetComponent<Rigidbody2D>());
    drawingManager.Reset(world().Find("DrawingManager"));
}

void FreezeMoving::Update() {
    if (!DrawingManager::InDrawingPhase()) return;
    if (!drawingManager || !rigiThis) return;
    auto* manager = drawingManager->GetComponent<DrawingManager>();
    if (!manager || !manager->freezeWhileDrawing) return;
    RigidbodyType2D wanted = freeze ? RigidbodyType2D::Static : RigidbodyType2D::Dynamic;
    if (rigiThis->bodyType() != wanted) rigiThis->SetBodyType(wanted);
}

}  // namespace pv
