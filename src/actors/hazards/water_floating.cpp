// Buoyancy.
#include "actors/hazards/water_floating.h"

#include "actors/dog/dog_controller.h"
#include "actors/hazards/hazard_common.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"

namespace pv {

// Each stay callback during play pushes one listed body against gravity, at a point offset in the
// body's own axes. The working values are fields shared by all bodies in the water, so they
// describe only the latest one.
void WaterFloating::Fields(FieldVisitor& f) {
    f("waterLevel", waterLevel);
    f("floatHeight", floatHeight);
    f("bounceDamp", bounceDamp);
    f("buoyancyCentreOffset", buoyancyCentreOffset);
    f("FloatingObjsTag", FloatingObjsTag);
}

void WaterFloating::OnTriggerStay2D(Collider2D& other) {
    if (!hazard::Playing() || !TagInList(other.gameObject()->tag(), FloatingObjsTag)) return;
    Rigidbody2D* rb = other.attachedRigidbody();
    // A zero floatHeight would divide by zero below.
    if (!rb || !(floatHeight != 0)) return;
    const Transform& t = rb->transform();
    Vec2 offset = t.TransformDirection(buoyancyCentreOffset.xy());
    Vec3 p = t.position();
    actionPoint = {p.x + offset.x, p.y + offset.y, p.z + buoyancyCentreOffset.z};
    // With waterLevel 0 and floatHeight 2, a point at y 1 gives 0.5, at the surface 1, and at y -2
    // gives 2.
    forceFactor = 1 - (actionPoint.y - waterLevel) / floatHeight;
    if (forceFactor <= 0) return;
    auto* physics = world().GetModule<PhysicsModule>();
    Vec2 g = physics ? physics->gravity() : Vec2{0, -9.81f};
    // Rising at 4 with bounceDamp 0.05 takes 0.2 off the factor; sinking at 4 adds 0.2.
    float k = forceFactor - rb->velocity().y * bounceDamp;
    uplift = {-g.x * k, -g.y * k, 0};
    rb->AddForceAtPosition(uplift.xy(), actionPoint.xy());
}

}  // namespace pv
