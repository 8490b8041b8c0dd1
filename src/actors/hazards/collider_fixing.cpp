// The collider fit.
#include "actors/hazards/collider_fixing.h"

#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace pv {

// Sizes the box once, on Awake, to 1.01 times the sprite's drawn size; without both references
// nothing changes.
void ColliderFixing::Fields(FieldVisitor& f) {
    f("box", box);
    f("parent", parent);
}

void ColliderFixing::Awake() {
    if (box && parent) box->SetSize(parent->drawnSize() * kGrow);
}

}  // namespace pv
