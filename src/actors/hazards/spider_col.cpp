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
// Other trigger areas (a dog's bee alert, water, the world's edge) are nothing to touch.
void SpiderCol::OnTriggerEnter2D(Collider2D& other) {
    if (spi && !other.isTrigger()) spi->FootTouched(other.gameObject());
}

}  // namespace pv
