// Results saved the way the win saves them, with the process killed at random moments: every result the
// profile acknowledged is on disk afterwards, with its gold, and the file is never damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "profile_fixture.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kGoldPerWin = 20;
constexpr int kLastLevel = 12;

[[noreturn]] void PlayAndReport(const fs::path& file, int reportFd);

// Stars of 2 and 3: enough for every map to open the next one.
int StarFor(int level) {
    return level % 3 == 1 ? 2 : 3;
}

fs::path ScratchDirFor(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("pelvoran-progress-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child StartPlaying(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PlayAndReport(file, fds[1]);
    }
    close(fds[1]);
    int ready = -1;
    if (read(fds[0], &ready, sizeof ready) != sizeof ready) return {pid, fds[0]};
    return {pid, fds[0]};
}

// The last level reported before the pipe closed, and whether the child died of the kill.
std::pair<int, bool> Finish(Child c) {
    int value = 0, last = 0;
    while (read(c.fd, &value, sizeof value) == sizeof value)
        last = value;
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return {last, WIFSIGNALED(status)};
}

// Plays levels 1.. in order, each win one write of its stars, gold and next level, and reports the level
// once the write has answered true.
void PlayAndReport(const fs::path& file, int reportFd) {
    SetLogLevel("off");
    World world{3};
    world.AddModule<DeviceModule>(world, true, nlohmann::json{{"date", "2024-03-05"}});
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    if (!store) _exit(3);
    world.AddModule<StoreModule>(std::move(store));
    auto o = std::make_unique<Object>("Persistent");
    auto* p = o->AddComponent<PrefManager>();
    p->openMenuOnStart = false;
    p->Maps = Names("normal/", 30);
    p->skins = BuiltInSkins();
    world.Adopt(std::move(o));
    Store& s = world.GetModule<StoreModule>()->store();
    int ready = 0;
    if (write(reportFd, &ready, sizeof ready) != sizeof ready) _exit(4);
    for (int level = 1; level <= kLastLevel; ++level) {
        StoreBatch batch(s);
        p->SetStar(level, StarFor(level), false);
        p->AddGold(kGoldPerWin);
        int next = level + 1;
        if (p->MapStars.count((next + 9) / 10)) {
            p->SetStar(next, 0, true);
        } else {
            p->UnlockNewMap((next + 9) / 10 - 1);
        }
        p->SetSelectedLevel(next, ModePlay::Normal);
        if (!batch.Commit()) _exit(5);
        if (write(reportFd, &level, sizeof level) != sizeof level) _exit(4);
        // The next level is played between two wins; without it a fast disk finishes all the writes before
        // the kill can land.
        std::this_thread::sleep_for(std::chrono::microseconds(400));
    }
    _exit(0);
}

TEST(Durability, AcknowledgedResultsSurviveAKillAtAnyMoment) {
    fs::path dir = ScratchDirFor("durability");
    std::mt19937 rng(20261224);
    // The kill comes after a random number of acknowledged wins and a random pause, mostly in the middle
    // of the next write.
    std::uniform_int_distribution<int> wins(0, kLastLevel - 2);
    std::uniform_int_distribution<int> pauseUs(0, 1000);
    constexpr int kTrials = 24;
    int killed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        fs::path file = dir / Format("{}.db", trial);
        Child child = StartPlaying(file);
        ASSERT_GT(child.pid, 0);
        int seen = 0, value = 0, acknowledged = 0;
        for (int want = wins(rng); seen < want && read(child.fd, &value, sizeof value) == sizeof value;
             ++seen)
            acknowledged = value;
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        kill(child.pid, SIGKILL);
        auto [last, wasKilled] = Finish(child);
        acknowledged = std::max(acknowledged, last);
        if (wasKilled) ++killed;

        std::string error;
        auto store = OpenSqliteStore(file.string(), error);
        ASSERT_TRUE(store) << error;
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
        auto stars = nlohmann::json::parse(store->GetString("LevelStar", "{}"));
        for (int level = 1; level <= acknowledged; ++level) {
            auto map = std::to_string((level + 9) / 10);
            ASSERT_TRUE(stars.contains(map)) << "level " << level;
            ASSERT_GT(stars[map].size(), static_cast<size_t>((level - 1) % 10)) << "level " << level;
            EXPECT_EQ(stars[map][(level - 1) % 10], StarFor(level)) << "level " << level;
        }
        // The write in flight at the kill is there whole or not at all.
        int gold = store->GetInt("Gold", 0);
        int selected = store->GetInt("SelectedLevel", 1);
        EXPECT_TRUE(gold == kGoldPerWin * acknowledged || gold == kGoldPerWin * (acknowledged + 1)) << gold;
        EXPECT_EQ(selected - 1, gold / kGoldPerWin) << "stars, gold and the next level are one write";
    }
    // Most trials must really have been cut short, or the check proves nothing.
    EXPECT_GE(killed, kTrials / 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pv::test
