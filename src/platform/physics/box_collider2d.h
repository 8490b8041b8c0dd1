// Box collider.
#pragma once

#include "platform/physics/collider2d.h"

namespace pv {

// Data fields: those of Collider2D and "size" ([w, h], default [1, 1]), centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& f) override;

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(const Affine2& toBody) override;

private:
    Vec2 size_{1, 1};
};

}  // namespace pv
