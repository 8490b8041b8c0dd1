// The hard grid (and, through the shared base, the boss grid): one tile per level of the mode.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;
class ModeLevelTile;
class PrefManager;

class ModeLevelGrid : public Component {
public:
    std::vector<Ref<ModeLevelTile>> levels;
    Ref<Object> levelParent;
    Ref<Object> levelPrefab;
    Ref<Object> uiBack;
    Ref<Button> btnBack;

    void Fields(FieldVisitor& f) override;
    // Built at the first activation, after binding the back button.
    void OnEnable() override;
    void Initializer();

protected:
    virtual size_t LevelCount(const PrefManager& pref) const = 0;
    virtual const std::vector<int>& Stars(const PrefManager& pref) const = 0;

private:
    bool built_ = false;
};

class UISelectHardLevel : public ModeLevelGrid {
protected:
    size_t LevelCount(const PrefManager& pref) const override;
    const std::vector<int>& Stars(const PrefManager& pref) const override;
};

}  // namespace pv
