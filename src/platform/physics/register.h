// Installs the physics module into a world and registers its component types.
#pragma once

#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

// Rigidbody2D, PolygonCollider2D, EdgeCollider2D, CircleCollider2D, BoxCollider2D, CapsuleCollider2D,
// TargetJoint2D and FixedJoint2D, under those names.
void RegisterPhysicsTypes(TypeRegistry& types);
// Adds the physics module (once); its settings come from each scene's "physics" settings.
void InstallPhysics(World& world, const PlatformConfig& config);

}  // namespace pv
