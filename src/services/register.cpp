// Registration of the services folder's component types.
#include "services/register.h"

#include "services/ad_broker.h"
#include "services/audio_manager.h"
#include "services/banner.h"
#include "services/log_event_manager.h"
#include "services/send_mail_class.h"
#include "services/service_bootstrap.h"
#include "services/wait_for_inters.h"

namespace pv {

// Enters the folder's component classes in the given type registry, each under a string equal to
// its class name. The strings are independent of the C++ names, so renaming a class does not
// change its registered name.
void RegisterServicesTypes(TypeRegistry& types) {
    types.Add<AudioManager>("AudioManager");
    types.Add<Banner>("Banner");
    types.Add<AdBroker>("AdBroker");
    types.Add<WaitForInters>("WaitForInters");
    types.Add<LogEventManager>("LogEventManager");
    types.Add<ServiceBootstrap>("ServiceBootstrap");
    types.Add<SendMailClass>("SendMailClass");
}

}  // namespace pv
