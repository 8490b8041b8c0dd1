// The one place that knows every module: the app and the scenario tests build their worlds here.
#include "app/bootstrap.h"

#include "actors/bees/register.h"
#include "actors/dog/register.h"
#include "actors/hazards/register.h"
#include "drawing/register.h"
#include "level/register.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/data/data_module.h"
#include "platform/device/register.h"
#include "platform/input/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/rig/register.h"
#include "platform/services/register.h"
#include "platform/store/store.h"
#include "platform/tween/register.h"
#include "platform/ui/register.h"
#include "progress/register.h"
#include "screens/register_screens.h"
#include "services/register.h"

namespace pv {

void RegisterAllTypes(TypeRegistry& types) {
    RegisterPhysicsTypes(types);
    RegisterInputTypes(types);
    RegisterDeviceTypes(types);
    RegisterRenderTypes(types);
    RegisterTweenTypes(types);
    RegisterUiTypes(types);
    RegisterRigTypes(types);
    RegisterAudioTypes(types);
    RegisterServicesTypes(types);
    RegisterProgressTypes(types);
    RegisterLevelTypes(types);
    RegisterDrawingTypes(types);
    RegisterDogTypes(types);
    RegisterBeeTypes(types);
    RegisterHazardTypes(types);
    RegisterScreensTypes(types);
}

std::unique_ptr<World> CreateGameWorld(const PlatformConfig& config, std::string& error) {
    auto world = std::make_unique<World>(config.seed);
    world->deterministic = config.headless;
    RegisterAllTypes(world->types());
    world->AddModule<DataModule>(*world, config.dataDir);
    // No save folder: a fresh profile that lives as long as the world (level runs, the solver).
    auto store = config.saveDir.empty() ? MakeMemoryStore()
                                        : OpenSqliteStore((config.saveDir / kProfileFileName).string(), error);
    if (!store) return nullptr;
    world->AddModule<StoreModule>(std::move(store));
    // Order matters: the frame hooks run in this order (input first, physics on fixed steps, tweens and
    // rigs after Update, rendering last).
    InstallRender(*world, config);
    InstallPhysics(*world, config);
    InstallTween(*world, config);
    InstallUi(*world, config);
    InstallRig(*world, config);
    InstallAudio(*world, config);
    InstallServices(*world, config);
    return world;
}

}  // namespace pv
