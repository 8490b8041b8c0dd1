// The tutorial guide: lays out its circle once, then runs the marker round it on every physics step.
#include "drawing/tutorial_line.h"

#include "drawing/line_geometry.h"
#include "level/game_controller.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"

namespace pv {

void TutorialLine::Fields(FieldVisitor& f) {
    f("lineRenderer", lineRenderer);
    f("objectToMove", objectToMove);
    f("speed", speed);
    f("ObjsToCircle", ObjsToCircle);
}

void TutorialLine::Start() {
    Vec3 c = ObjsToCircle ? ObjsToCircle->transform().position() : transform().position();
    std::vector<Vec3> circle = CirclePoints(c, kSteps, kRadius);
    if (lineRenderer) {
        lineRenderer->SetPositionCount(kSteps);
        lineRenderer->SetPositions(circle);
        // Read back, so what the guide travels along is exactly what is drawn.
        positions = lineRenderer->points;
    } else {
        positions = circle;
    }
    pos = positions;
    moving = true;
    index = kSteps - 1;
    if (objectToMove) objectToMove->transform().SetPosition(pos[index]);
}

void TutorialLine::FixedUpdate() {
    GameController* gcon = GameController::gcon;
    if (gcon && (gcon->playing || gcon->victory)) return;
    if (!moving || !objectToMove || !objectToMove->activeInHierarchy()) return;
    if (index < 0 || index >= static_cast<int>(pos.size())) return;
    Transform& t = objectToMove->transform();
    t.SetPosition(MoveTowards(t.position(), pos[index], speed * world().time().deltaTime));
    if (ApproximatelyEqual(t.position(), pos[index])) --index;
    if (index == 0) index = static_cast<int>(pos.size()) - 1;
}

}  // namespace pv
