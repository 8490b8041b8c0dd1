// The one place that knows every module: the app and the scenario tests build their worlds here.
#include "app/bootstrap.h"

#include "platform/core/log.h"
#include "platform/data/data_module.h"
#include "platform/store/store.h"

namespace pv {

void RegisterAllTypes(TypeRegistry& /*types*/) {}

std::unique_ptr<World> CreateGameWorld(const PlatformConfig& config, std::string& error) {
    auto world = std::make_unique<World>(config.seed);
    world->deterministic = config.headless;
    RegisterAllTypes(world->types());
    world->AddModule<DataModule>(*world, config.dataDir);
    auto store = OpenSqliteStore((config.saveDir / kProfileFileName).string(), error);
    if (!store) return nullptr;
    world->AddModule<StoreModule>(std::move(store));
    return world;
}

}  // namespace pv
