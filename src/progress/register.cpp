// Component types of the player progress.
#include "progress/register.h"

#include "progress/pref_manager.h"
#include "screens/not_destroy_on_load.h"

namespace pv {

void RegisterProgressTypes(TypeRegistry& types) {
    types.Add<PrefManager>("PrefManager");
    // The persistent object that carries the profile.
    types.Add<NotDestroyOnLoad>("NotDestroyOnLoad");
}

}  // namespace pv
