// A world with a memory store, a fixed date and a profile built as the first scene would build it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"

namespace pv::test {

inline std::vector<std::string> Names(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

// Fourteen records: skin 1 free and owned, skin k locked at price 50·k.
inline std::vector<SkinData> BuiltInSkins(int count = 14) {
    std::vector<SkinData> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({"skin_" + std::to_string(i), i == 1 ? 0 : 50 * i,
                       i == 1 ? ESkinStatus::Unlock : ESkinStatus::Lock, std::to_string(i),
                       "Skin " + std::to_string(i)});
    return out;
}

class ProfileWorld {
public:
    using Setup = std::function<void(PrefManager&)>;

    ProfileWorld() {
        world.AddModule<DeviceModule>(world, true, nlohmann::json{{"date", "2024-03-05"}});
        store = &world.AddModule<StoreModule>(MakeMemoryStore())->store();
    }

    // Starts a profile the way the first scene does (30 normal, 20 hard, 10 boss templates).
    PrefManager* Start(const Setup& setup = {}) {
        auto o = std::make_unique<Object>("Persistent");
        auto* p = o->AddComponent<PrefManager>();
        p->openMenuOnStart = false;
        p->Maps = Names("normal/", 30);
        p->HardMaps = Names("hard/", 20);
        p->BossMaps = Names("boss/", 10);
        p->skins = BuiltInSkins();
        p->skinDefaultData = 1;
        if (setup) setup(*p);
        object = world.Adopt(std::move(o));
        return p;
    }

    // Ends the running profile (the app quits) so that the next Start reads the store again.
    void Quit() {
        if (object) world.DestroyImmediate(object);
        object = nullptr;
    }

    World world{7};
    Store* store = nullptr;
    Object* object = nullptr;
};

}  // namespace pv::test
