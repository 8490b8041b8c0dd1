// Arranges the visible mode cards of the home panel: one card centred, two or three side by side with
// their ribbons tilted outwards.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class ModesScales : public Component {
public:
    // The mode cards; each card's first child is its ribbon.
    std::vector<Ref<Object>> modes;

    void Fields(FieldVisitor& f) override { f("modes", modes); }

    // Counts the cards that are themselves active (their parents' state aside) and places them.
    void ShowModes();
    // Places the first `num` cards for `num` visible cards; counts other than 1 to 3 change nothing.
    void ChangeSize(int num);
};

}  // namespace pv
