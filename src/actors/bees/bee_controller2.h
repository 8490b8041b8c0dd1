// The hard-mode bee: pulled by a target joint towards a point its roles choose, with a geometric retreat
// whose sidestep direction it learns per obstacle.
#pragma once

#include <string>
#include <vector>

#include "actors/bees/bee_controller.h"
#include "platform/core/math.h"

namespace pv {

class TargetJoint2D;

class BeeController2 : public BeeBase {
public:
    // --- fields after the base ones, in declaration order
    bool _Flying = false;
    Ref<Object> Target;
    Ref<TargetJoint2D> targetJoint;
    bool _alive = true;
    std::string tagDie;
    std::string tagDrown;
    std::string tagHit;
    float forceExplode = 0;
    float force = 0;
    std::vector<std::string> layerToHit;  // layer names
    Ref<Object> bee;
    Ref<Object> smoke;
    int orrientation = 0;
    std::string currentColi;
    Vec2 prevPosition;
    bool foundOrientation = false;
    bool isConstOrien = false;
    bool isException = false;
    bool isLineAttack = false;
    int constOrrien = 0;

    void Fields(FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void ResetPos() override;
    void StartAttack() override;
    void EndAttack() override;

    Task RunAround();
    Task _bouncBack2(float minDistance, float maxDistance);
    void _CheckNearestTarget();
    void _dying();
    void explode();

    Rigidbody2D* rigidbody() const;
    Vec2 PullPoint() const;

    // The retreat's geometry, apart from the randomness so it can be checked case by case.
    // Signed degrees from (-1, 0) to `bee - pull`: 0 left of the pull point, +90 below, -90 above.
    static float RetreatAngle(Vec2 bee, Vec2 pull);
    // The point `distance` beyond the bee on the line from the pull point through it, minus the bee.
    static Vec2 RetreatVector(Vec2 bee, Vec2 pull, float distance);
    // The sidestep around the pull point: `r` changed by the steps `stepX`, `stepY` (each 1 to 3) in the
    // directions the angle and the orientation give (1 clockwise, 2 counter-clockwise, else unchanged).
    static Vec2 Sidestep(Vec2 r, float angle, int orientation, float stepX, float stepY);

private:
    bool IgnoresContacts() const;
    void Sting(Object* touched);
    TargetJoint2D* LineJoint() const;
};

}  // namespace pv
