// The level phase as the hazards read it, and their event lines.
#include "actors/hazards/hazard_common.h"

#include <cmath>

#include "level/game_controller.h"
#include "platform/core/world.h"

namespace pv::hazard {

// Reads the level's phase from the GameController, with each flag false while there is no
// controller, and writes hazard events to the log of the component's world.
bool Playing() {
    return GameController::gcon && GameController::gcon->playing;
}
bool Won() {
    return GameController::gcon && GameController::gcon->victory;
}
bool Preparing() {
    return GameController::gcon && GameController::gcon->prepare;
}

void Report(Component& by, const std::string& name, const Object* other) {
    // Without a world there is no event log to write to, so the report is dropped.
    if (!by.HasWorld()) return;
    Vec3 p = by.transform().position();
    EventLog::Fields line = {
        {"name", name}, {"object", by.gameObject()->name}, {"at", {EventMm(p.x), EventMm(p.y)}}};
    if (other) line["other"] = other->name;
    by.world().events().Emit("hazard", line);
}

}  // namespace pv::hazard
