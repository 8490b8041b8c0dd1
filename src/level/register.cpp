// Component types of the level play.
#include "level/register.h"

#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_launcher.h"
#include "level/map_controller.h"
#include "level/popup_switch.h"
#include "level/ui_controller.h"

namespace pv {

// Ties the level play's component classes to their names in the registry. Each string matches its
// class name letter for letter, odd spellings included, so renaming a class calls for care here.
void RegisterLevelTypes(TypeRegistry& types) {
    types.Add<GameController>("GameController");
    types.Add<LevelContainter>("LevelContainter");
    types.Add<MapController>("MapController");
    types.Add<UIController>("UIController");
    types.Add<PopupSwitch>("PopupSwitch");
    types.Add<LevelLauncher>("LevelLauncher");
}

}  // namespace pv
