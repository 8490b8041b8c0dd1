// The stinger shot of the shooting bee: aimed where the dog was when fired, pulled there by a target joint,
// it stings a dog it touches and bursts on whatever it meets. One shot object serves every shot of its bee.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pv {

class Rigidbody2D;
class TargetJoint2D;

class BeeBullet : public Component {
public:
    // --- fields in declaration order
    Ref<Object> explodeAnim;
    bool flying = false;
    float speed = 0;
    Ref<TargetJoint2D> joint;
    Ref<Rigidbody2D> body;
    float ratio = 0;
    float force = 0;
    std::vector<std::string> layerToHit;  // layer names
    // Seconds a shot that meets nothing stays in flight before it is gone.
    float lifeTime = 0;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void StartShoot(Object* targetShot, float timeWait);
    void ResetBullet();
    void brokeStung();
    void explode();

    Vec2 aim() const { return aim_; }

private:
    Task Shoot(Vec2 aim, float timeWait);
    void Vanish();
    void Report(const std::string& kind, const Object* other = nullptr) const;

    // The bee the shot leaves from and returns to; a shot in flight is freed from the bee's moves.
    Ref<Object> home_;
    Vec3 homeScale_{1, 1, 1};
    Vec2 aim_;
};

}  // namespace pv
