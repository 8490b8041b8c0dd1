// The special bee's holder.
#include "actors/bees/beehold_check.h"

#include "platform/render/sprite_renderer.h"

namespace pv {

// Copies the box sprite's flips into the holder's offset and scale once, on waking, so a flip
// changed later does not move it.
void beeholdCheck::Fields(FieldVisitor& f) {
    f("sp", sp);
    f("connectedMarker", connectedMarker);
}

void beeholdCheck::Awake() {
    if (!sp) return;
    Transform& t = transform();
    t.SetLocalPosition({sp->flipX ? -0.123f : 0.123f, 0, 0});
    Vec3 s = t.localScale();
    t.SetLocalScale({sp->flipX ? -0.775f : 0.775f, sp->flipY ? -0.75f : 0.75f, s.z});
}

}  // namespace pv
