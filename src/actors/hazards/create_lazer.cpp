// The laser.
#include "actors/hazards/create_lazer.h"

#include "actors/hazards/hazard_common.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/line_renderer.h"

namespace pv {

// Build reads the positions of the two end objects once and makes from them a drawn beam and a
// trigger edge on the beam's object. Ends that move later are not followed.
void CreateLazer::Fields(FieldVisitor& f) {
    f("upObj", upObj);
    f("downObj", downObj);
    f("lazer", lazer);
    f("colLazer", colLazer);
}

void CreateLazer::Build() {
    // The flag is set only when all three references exist, so a call made too early can be
    // repeated.
    if (built_ || !lazer || !upObj || !downObj) return;
    built_ = true;
    Vec3 up = upObj->transform().position(), down = downObj->transform().position();
    lazer->SetPositions({{up.x, up.y, 0}, {down.x, down.y, 0}});
    Object* beam = lazer->gameObject();
    auto* edge = beam->GetComponent<EdgeCollider2D>();
    if (!edge) edge = beam->AddComponent<EdgeCollider2D>();
    std::vector<Vec2> points;
    // The points are taken last to first, so the edge starts at downObj's end.
    for (int i = lazer->positionCount() - 1; i >= 0; --i)
        points.push_back(transform().InverseTransformPoint(lazer->GetPosition(i).xy()));
    edge->SetPoints(std::move(points));
    edge->SetTrigger(true);
    beam->SetTag("Lazer");
    colLazer = edge;
}

// The beam's own object hears its trigger; the harm itself is the tag lists' business.
void CreateLazer::OnTriggerEnter2D(Collider2D& other) {
    if (hazard::Playing()) hazard::Report(*this, "lazer_hit", other.gameObject());
}

}  // namespace pv
