// The spider's foot: tells its spider what it touched first.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class SpiderController;

class SpiderCol : public Component {
public:
    Ref<SpiderController> spi;

    void Fields(FieldVisitor& f) override { f("spi", spi); }
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace pv
