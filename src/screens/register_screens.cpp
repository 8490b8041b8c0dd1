// One line per screen component; screens added later go in the same list.
#include "screens/register_screens.h"

#include "screens/bg_scaler.h"
#include "screens/fit_in_parent.h"
#include "screens/language_manager.h"
#include "screens/main_menu.h"
#include "screens/modes_scales.h"
#include "screens/obj_scaler.h"
#include "screens/safe_area.h"
#include "screens/scaler_ui.h"
#include "screens/skin_picture.h"
#include "screens/ui_boss_level.h"
#include "screens/ui_customize.h"
#include "screens/ui_gameplay.h"
#include "screens/ui_hard_level.h"
#include "screens/ui_level.h"
#include "screens/ui_map.h"
#include "screens/ui_select_boss_level.h"
#include "screens/ui_select_hard_level.h"
#include "screens/ui_select_level.h"
#include "screens/ui_select_map.h"
#include "screens/ui_setting.h"
#include "screens/ui_skin.h"
#include "screens/ui_win.h"

namespace pv {

// Ties the component names used in the data files to the classes that implement them, one Add call
// for each class. The string is the key the data relies on: if a class is renamed its string has
// to stay, or data that names it finds no type. Each string here equals its class name and appears
// once. A new component needs its header included above as well as its line here, since Add takes
// the class itself as a template argument.
void RegisterScreensTypes(TypeRegistry& types) {
    types.Add<LanguageManager>("LanguageManager");
    types.Add<BGScaler>("BGScaler");
    types.Add<ObjScaler>("ObjScaler");
    types.Add<ScalerUI>("ScalerUI");
    types.Add<SafeArea>("SafeArea");
    types.Add<FitInParent>("FitInParent");
    types.Add<MainMenu>("MainMenu");
    types.Add<ModesScales>("ModesScales");
    types.Add<UISelectMap>("UISelectMap");
    types.Add<UIMap>("UIMap");
    types.Add<UISelectLevel>("UISelectLevel");
    types.Add<UILevel>("UILevel");
    types.Add<UISelectHardLevel>("UISelectHardLevel");
    types.Add<UIHardLevel>("UIHardLevel");
    types.Add<UISelectBossLevel>("UISelectBossLevel");
    types.Add<UIBossLevel>("UIBossLevel");
    types.Add<UIWin>("UIWin");
    types.Add<UIGameplay>("UIGameplay");
    types.Add<UISetting>("UISetting");
    types.Add<UICustomize>("UICustomize");
    types.Add<UISkin>("UISkin");
    types.Add<SkinPicture>("SkinPicture");
}

}  // namespace pv
