// The spider.
#include "actors/hazards/spider_controller.h"

#include <cmath>

#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"
#include "platform/physics/fixed_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"
#include "platform/render/line_renderer.h"

namespace pv {

namespace {

// Moves the spider by setting its transform a fixed distance each physics step. ActiveSpider
// starts the descent, FootTouched ends it by clearing downing, and FixedUpdate then climbs back
// towards startPoint. If the touch was a drawn line, GotLine ties that line to the spider so that
// it goes up too.
constexpr float kStep = 0.1f;  // units per physics step, down and up

bool IsLine(const Object* o) {
    return o && (o->CompareTag("OnDraw") || o->CompareTag("Drawing"));
}

}  // namespace

void SpiderController::Fields(FieldVisitor& f) {
    f("body", body);
    f("line", line);
    f("lineDraw", lineDraw);
}

void SpiderController::Prepare() {
    // Both Start and ActiveSpider come here. The guard keeps a Start that runs second from
    // clearing moving and stopping the spider.
    if (prepared_) return;
    prepared_ = true;
    startPoint = transform().position();
    downing = true;
    moving = false;
    if (!line) return;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, {startPoint.x, startPoint.y + 1.5f, 1});
    line->SetPosition(1, {startPoint.x, startPoint.y + 0.5f, 1});
}

void SpiderController::ActiveSpider() {
    Prepare();
    downing = true;
    moving = true;
    if (body) {
        body->SetBodyType(RigidbodyType2D::Dynamic);
        // No gravity and full constraints keep physics from moving the body; the motion comes from
        // Move.
        body->SetGravityScale(0);
        body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    }
    transform().SetPosition(startPoint);
}

void SpiderController::Move(float dy) {
    Vec2 d = transform().TransformDirection({0, dy});
    Vec3 p = transform().position();
    transform().SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void SpiderController::FixedUpdate() {
    if (!hazard::Playing() || !moving) return;
    if (downing) {
        Move(-kStep);
    } else if (transform().position().y < startPoint.y) {
        // The climb ends once the height is no longer below the start, so it can finish up to one
        // step of 0.1 above it.
        Move(kStep);
    }
    Vec3 p = transform().position();
    if (line) line->SetPosition(1, {p.x, p.y + 0.5f, 1});
    if (getLine && lineDraw && lineDraw->target() != p.xy()) lineDraw->SetTarget(p.xy());
}

void SpiderController::FootTouched(Object* other) {
    // With downing cleared, later touches are ignored: a spider that turned back on a block can't
    // pick up a line on its way up.
    if (!hazard::Playing() || !downing) return;
    downing = false;
    hazard::Report(*this, "spider_turned", other);
    if (IsLine(other)) GotLine(other);
}

void SpiderController::GotLine(Object* lineObject) {
    if (!lineObject) return;
    getLine = true;
    if (body) {
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetConstraints(RigidbodyConstraints2D::None);
    }
    // As a child, the line follows the spider's transform. If it has a body, that is also made
    // weightless and kinematic and joined to the spider's.
    lineObject->transform().SetParent(&transform());
    if (auto* rb = lineObject->GetComponent<Rigidbody2D>()) {
        rb->SetGravityScale(0);
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        auto* joint = lineObject->GetComponent<FixedJoint2D>();
        if (!joint) joint = lineObject->AddComponent<FixedJoint2D>();
        joint->SetEnabled(true);
        joint->SetConnectedBody(body.Get());
    }
    hazard::Report(*this, "spider_grab", lineObject);
}

}  // namespace pv
