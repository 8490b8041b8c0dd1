// A spider that comes down on its thread when play starts, turns back at its first touch, and carries the
// drawn line away when that touch was the line.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class LineRenderer;
class Rigidbody2D;
class TargetJoint2D;

class SpiderController : public Component {
public:
    bool downing = false;
    bool moving = false;
    bool getLine = false;  // the spider holds the line
    Ref<Rigidbody2D> body;
    Ref<LineRenderer> line;       // the thread
    Ref<TargetJoint2D> lineDraw;  // may be absent
    Vec3 startPoint;

    void Fields(FieldVisitor& f) override;
    void Start() override { Prepare(); }
    void FixedUpdate() override;

    // Play starts: the spider sets off downwards from where it hung.
    void ActiveSpider();
    // Its foot touched `other` (SpiderCol).
    void FootTouched(Object* other);
    void GotLine(Object* lineObject);

private:
    // What the spider does when it first becomes active; runs once, before play can start it.
    void Prepare();
    void Move(float dy);

    bool prepared_ = false;
};

}  // namespace pv
