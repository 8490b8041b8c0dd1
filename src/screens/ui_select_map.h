// The normal mode's map list: one tile per whole map of ten levels, the total stars and the pointer at
// the first map that still lacks stars.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;
class Label;
class UIMap;
class UISelectLevel;

class UISelectMap : public Component {
public:
    Ref<Object> mapParent;
    Ref<Object> mapPrefab;
    Ref<Object> uiBack;
    Ref<UISelectLevel> uiSelectLevel;
    Ref<Button> btnBack;
    Ref<Label> txtCurrentStar;
    // Placed after the last map: tells the player that more maps are on their way, so the list does not
    // just stop (optional).
    Ref<Object> endPrefab;
    std::vector<Ref<UIMap>> listMap;

    void Fields(FieldVisitor& f) override;
    // The list is built at its first activation (at once, so that a caller showing the panel can point
    // at a map right away) and reflects the profile of that moment.
    void OnEnable() override;

    // With `lack`, the first locked map plays its lack-of-star state; every map before it plays "Normal".
    void CheckLackStar(bool lack);

private:
    void Build();

    bool built_ = false;
};

}  // namespace pv
