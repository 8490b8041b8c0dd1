// Installs the device module.
#include "platform/device/register.h"

#include "platform/device/device_module.h"

namespace pv {

// Adds the device module to a world once: a repeated call returns the existing module and ignores
// the new config. Missing "device" settings become an empty object, and the window size is set as
// the initial screen size.
void RegisterDeviceTypes(TypeRegistry&) {}

DeviceModule* InstallDevice(World& world, const PlatformConfig& config) {
    if (auto* m = world.GetModule<DeviceModule>()) return m;
    nlohmann::json settings = config.settings.is_object() && config.settings.contains("device")
                                  ? config.settings["device"]
                                  : nlohmann::json::object();
    auto* m = world.AddModule<DeviceModule>(world, config.headless, settings);
    m->SetScreenSize(static_cast<float>(config.windowWidth), static_cast<float>(config.windowHeight));
    return m;
}

}  // namespace pv
