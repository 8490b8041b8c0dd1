// The world's data loader, found with world.GetModule<DataModule>().
#pragma once

#include <memory>

#include "platform/data/loader.h"

namespace pv {

class DataModule : public WorldModule {
public:
    DataModule(World& world, std::filesystem::path dataDir)
        : loader_(std::make_unique<DataLoader>(world, std::move(dataDir))) {
        world.SetSceneLoader(loader_.get());
    }
    DataLoader& loader() { return *loader_; }

private:
    std::unique_ptr<DataLoader> loader_;
};

}  // namespace pv
