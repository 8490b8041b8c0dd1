// The level list of one map: ten tiles in a two-column zigzag, the map's star and unlock bars.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;
class Image;
class Label;
class UILevel;

class UISelectLevel : public Component {
public:
    std::vector<Ref<UILevel>> levels;
    Ref<Object> levelParent;
    Ref<Object> levelPrefab;
    Ref<Object> uiBack;
    Ref<Button> btnBack;
    Ref<Image> imgStarFill;
    Ref<Image> imgUnlockFill;
    Ref<Label> txtTotalStar;
    Ref<Label> txtTotalStarInMap;
    Ref<Label> txtUnlock;
    Ref<Label> txtLevel;
    std::string engFont;
    std::string otherFont;
    std::string viFont;
    float starFillDuration = 0.5f;
    float unlockFillDuration = 0.5f;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    // `levelData` is the map's star list (one entry per opened level).
    void Initializer(const std::vector<int>& levelData, int totalLevel, int totalMap, int mapIndex);
};

}  // namespace pv
