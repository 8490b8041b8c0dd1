// The teleport.
#include "actors/hazards/teleport.h"

#include "actors/hazards/hazard_common.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace pv {

void Teleport::Fields(FieldVisitor& f) {
    f("endPos", endPos);
    f("carrier", carrier);
}

void Teleport::OnTriggerEnter2D(Collider2D& other) {
    if (!endPos || !carrier) return;
    // A collider that is part of a body moves with it: carrying the collider's object alone would tear it
    // off its body, so the body's object is the visitor.
    Rigidbody2D* rb = other.attachedRigidbody();
    Object* visitor = rb ? rb->gameObject() : other.gameObject();
    if (visitor->transform().IsChildOf(&carrier->transform())) return;
    Transform& c = carrier->transform();
    c.SetPosition(transform().position());
    // The visitor keeps its place among the level's objects, so a replay still clears it away.
    Transform* home = visitor->transform().parent();
    visitor->transform().SetParent(&c);
    c.SetPosition(endPos->transform().position());
    visitor->transform().SetParent(home);
    hazard::Report(*this, "teleport", visitor);
}

}  // namespace pv
