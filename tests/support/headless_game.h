// A headless game world built the way the app builds it, with its own throwaway save folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/bootstrap.h"

namespace pv::test {

class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& label) {
        save = std::filesystem::temp_directory_path() / (label + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = save;
        std::string error;
        world = CreateGameWorld(config, error);
        EXPECT_TRUE(world) << error;
    }
    ~HeadlessGame() {
        world.reset();
        std::filesystem::remove_all(save);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0 / 60);
    }
    // Steps frames until `done` or `seconds` of frame clock have passed; tells whether `done` came true.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i)
            world->Step(1.0 / 60);
        return done();
    }
    // Recorded event lines of a kind (recording must be on).
    int Count(const std::string& kind) {
        int n = 0;
        for (auto& e : world->events().recorded())
            if (e.value("kind", "") == kind) ++n;
        return n;
    }

    std::filesystem::path save;
    std::unique_ptr<World> world;
};

}  // namespace pv::test
