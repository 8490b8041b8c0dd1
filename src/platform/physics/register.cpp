// Registration of the physics components and installation of the physics module.
#include "platform/physics/register.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/fixed_joint2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"

namespace pv {

// Makes the physics components known to a type registry by name and gives a world its physics
// module. The names are the strings that identify the types, so changing one breaks whatever
// refers to it.
void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Add<Rigidbody2D>("Rigidbody2D");
    types.Add<PolygonCollider2D>("PolygonCollider2D");
    types.Add<EdgeCollider2D>("EdgeCollider2D");
    types.Add<CircleCollider2D>("CircleCollider2D");
    types.Add<BoxCollider2D>("BoxCollider2D");
    types.Add<CapsuleCollider2D>("CapsuleCollider2D");
    types.Add<TargetJoint2D>("TargetJoint2D");
    types.Add<FixedJoint2D>("FixedJoint2D");
}

void InstallPhysics(World& world, const PlatformConfig&) {
    // The lookup makes a repeated call harmless: a world that already has the module keeps it,
    // with its bodies and colliders.
    if (!world.GetModule<PhysicsModule>()) world.AddModule<PhysicsModule>(world);
}

}  // namespace pv
