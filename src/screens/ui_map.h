// One map tile of the map list: its level range, its stars or its star requirement, and its tap.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Animator;
class Button;
class Label;
class UISelectLevel;

class UIMap : public Component {
public:
    Ref<Button> btnMap;
    Ref<Label> txtMapTitle;
    Ref<Label> txtStarUnlock;
    Ref<Label> txtCurrentStar;
    Ref<Animator> animLackStar;
    Ref<Object> goUnlock;
    Ref<Object> pnlStar;
    bool Locking = false;

    void Fields(FieldVisitor& f) override;

    void Initializer(int totalMap, int mapIndex, UISelectLevel* uiSelectLevel, Object* uiCurrent);
    // Plays "LackStar" when `th` and the map is locked (and answers true), "Normal" otherwise.
    bool LackStar(bool th);

private:
    void OnTap(int totalMap, int mapIndex);

    Ref<UISelectLevel> uiSelectLevel_;
    Ref<Object> uiCurrent_;
};

}  // namespace pv
