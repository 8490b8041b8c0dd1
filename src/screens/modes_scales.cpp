// ModesScales: the card placements for one, two and three visible modes.
#include "screens/modes_scales.h"

#include <array>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace pv {
namespace {

struct CardPlace {
    Vec2 card;
    float ribbonAngle;
    Vec2 ribbon;
};

// Row k holds the places of k + 1 visible cards.
constexpr std::array<std::array<CardPlace, 3>, 3> kPlaces{{
    {{{{0, -65}, 0, {0, -151}}, {}, {}}},
    {{{{-200, -50}, -10, {-30, -156}}, {{200, -50}, 15, {35, -130}}, {}}},
    {{{{-350, -15}, -10, {-31, -151}}, {{0, -65}, 0, {0, -135}}, {{350, -15}, 15, {42, -140}}}},
}};

void Place(Object* card, const CardPlace& place) {
    if (!card) return;
    if (auto* rect = card->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(place.card);
    else
        card->transform().SetLocalPosition(Vec3(place.card));
    if (card->children().empty()) return;
    Object* ribbon = card->children().front().get();
    ribbon->transform().SetLocalRotation(place.ribbonAngle);
    if (auto* rect = ribbon->GetComponent<RectTransform>()) {
        // A UI ribbon's local position comes from its anchored position at every layout pass; shift that
        // by what separates the two so the ribbon lands on the asked local position.
        Vec2 offset = rect->LayoutLocalPosition() - rect->anchoredPosition();
        rect->SetAnchoredPosition(place.ribbon - offset);
        rect->Sync();
        return;
    }
    Vec3 p = ribbon->transform().localPosition();
    ribbon->transform().SetLocalPosition({place.ribbon.x, place.ribbon.y, p.z});
}

}  // namespace

void ModesScales::ShowModes() {
    int count = 0;
    for (auto& m : modes)
        if (m && m->activeSelf()) ++count;
    ChangeSize(count);
}

void ModesScales::ChangeSize(int num) {
    if (num < 1 || num > 3) return;
    const auto& row = kPlaces[static_cast<size_t>(num - 1)];
    for (int i = 0; i < num && i < static_cast<int>(modes.size()); ++i)
        Place(modes[static_cast<size_t>(i)].Get(), row[static_cast<size_t>(i)]);
}

}  // namespace pv
