// The spider's foot.
#include "actors/hazards/spider_col.h"

#include "actors/hazards/spider_controller.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"

namespace pv {

void SpiderCol::OnCollisionEnter2D(const Collision2D& collision) {
    if (spi) spi->FootTouched(collision.gameObject);
}

// The foot is a trigger in the template, so the spider slips past what it touches instead of shoving it.
void SpiderCol::OnTriggerEnter2D(Collider2D& other) {
    if (spi) spi->FootTouched(other.gameObject());
}

}  // namespace pv
