// A level tile of the boss grid.
#pragma once

#include "screens/ui_hard_level.h"

namespace pv {

class UIBossLevel : public ModeLevelTile {
public:
    void OpenBossLevel();

protected:
    void BindTap() override;
};

}  // namespace pv
