// A headless world with the service stand-ins, a device and a profile store in a fresh folder, recording
// its event lines (warnings and errors of the debug log among them).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/services/register.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"
#include "services/wait_for_inters.h"

namespace pv::test {

using nlohmann::json;

// The process id keeps test programs running side by side apart, and the counter, shared by all
// files that include this header, separates folders within one program. Anything left by an
// earlier process with the same id is removed first.
inline std::filesystem::path FreshDir(const std::string& what) {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("pv_services_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class ServicesWorld {
public:
    // `saveDir` empty: a fresh folder. Reusing a folder is the next start of the same installation.
    explicit ServicesWorld(json settings = json::object(), std::filesystem::path saveDir = {}) {
        // The pause is a static that outlives any world, so it is set here and again in the
        // destructor. Many tests read 35 as "nothing was applied".
        WaitForInters::desTime = 35;
        dir = saveDir.empty() ? FreshDir("world") : saveDir;
        config.headless = true;
        config.seed = 7;
        config.saveDir = dir;
        config.settings = std::move(settings);
        world = std::make_unique<World>(config.seed);
        world->deterministic = true;
        world->events().SetRecording(true);
        // Connected before the modules are added, so that warnings logged while they are being set
        // up are recorded too.
        SetLogEvents(&world->events());
        json device = config.settings.contains("device") ? config.settings["device"] : json::object();
        world->AddModule<DeviceModule>(*world, true, device);
        std::string error;
        // The profile file lies in `dir`, which is how a second world on the same folder finds
        // what the first one stored.
        auto store = OpenSqliteStore((dir / kProfileFileName).string(), error);
        EXPECT_TRUE(store) << error;
        world->AddModule<StoreModule>(std::move(store));
        InstallServices(*world, config);
    }
    ~ServicesWorld() {
        world.reset();
        SetLogEvents(nullptr);
        WaitForInters::desTime = 35;
    }

    Store& store() { return world->GetModule<StoreModule>()->store(); }
    DeviceModule& device() { return *world->GetModule<DeviceModule>(); }

    // A profile as the first scene carries it (no menu load).
    PrefManager* AddProfile(bool hackFullMap = false) {
        Object* o = world->CreateObject("Pref", nullptr);
        // The object is inactive while the component is added and its fields are set. Only the
        // activation below lets the profile start, and by then both flags have their final values.
        o->SetActive(false);
        auto* p = o->AddComponent<PrefManager>();
        p->openMenuOnStart = false;
        p->hackFullMap = hackFullMap;
        o->SetActive(true);
        return p;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 seconds is 19.8 frames and steps 20, where
    // plain truncation would step 19.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The lines returned are independent copies in recording order, so they remain valid while
    // further frames add to the recording.
    std::vector<json> Lines(const std::string& kind) const {
        std::vector<json> out;
        for (auto& l : world->events().recorded())
            if (l["kind"] == kind) out.push_back(json::parse(l.dump()));
        return out;
    }
    std::vector<std::string> Analytics() const {
        std::vector<std::string> out;
        for (auto& l : Lines("analytics"))
            out.push_back(l["name"]);
        return out;
    }
    int CountAnalytics(const std::string& name) const {
        int n = 0;
        for (auto& a : Analytics())
            n += a == name;
        return n;
    }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (auto& l : Lines("log"))
            out.push_back(l["text"]);
        return out;
    }
    // Matches the start of a text only, so a test can give the fixed part of a message and leave
    // out what varies, such as the time after "Fetch throttled until ".
    bool Logged(const std::string& prefix) const {
        for (auto& t : LogTexts())
            if (t.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // `ad` lines of one action, as [unit, t].
    std::vector<json> AdLines(const std::string& action) const {
        std::vector<json> out;
        for (auto& l : Lines("ad"))
            if (l.value("action", "") == action) out.push_back(l);
        return out;
    }

    std::filesystem::path dir;
    PlatformConfig config;
    std::unique_ptr<World> world;
};

}  // namespace pv::test
