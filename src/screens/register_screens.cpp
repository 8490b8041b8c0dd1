// One line per screen component; screens added later go in the same list.
#include "screens/register_screens.h"

#include "screens/bg_scaler.h"
#include "screens/language_manager.h"
#include "screens/obj_scaler.h"
#include "screens/safe_area.h"
#include "screens/scaler_ui.h"

namespace pv {

void RegisterScreensTypes(TypeRegistry& types) {
    types.Add<LanguageManager>("LanguageManager");
    types.Add<BGScaler>("BGScaler");
    types.Add<ObjScaler>("ObjScaler");
    types.Add<ScalerUI>("ScalerUI");
    types.Add<SafeArea>("SafeArea");
}

}  // namespace pv
