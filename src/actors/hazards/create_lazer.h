// A laser between two end objects: a drawn beam and a trigger edge tagged "Lazer" along it, which harms
// through the tag lists of dogs and bees.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class EdgeCollider2D;
class LineRenderer;

class CreateLazer : public Component {
public:
    Ref<Object> upObj;
    Ref<Object> downObj;
    Ref<LineRenderer> lazer;
    Ref<EdgeCollider2D> colLazer;

    void Fields(FieldVisitor& f) override;
    void Start() override { Build(); }
    void OnTriggerEnter2D(Collider2D& other) override;

    void Build();

private:
    bool built_ = false;
};

}  // namespace pv
