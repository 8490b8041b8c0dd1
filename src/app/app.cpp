// Placeholder until the runner lands.
#include "app/app.h"

namespace pv {
int RunApp(int, char**) { return 0; }
}  // namespace pv
