// What a level saves: its gold in the same write as its result, and nothing at all when its file is broken
// (the player is taken back to the map instead of winning an empty level).
#include <gtest/gtest.h>

#include <algorithm>

#include "level_play.h"
#include "platform/store/store.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

TEST(LevelSave, TheGoldIsCreditedInTheSameFrameAsTheResult) {
    int gold = -1;
    std::string stars;
    Outcome o = PlayLevel(1, LevelFile(1)["solutions"][0], 1, 0, 30, [&](World& w) {
        Store& s = w.GetModule<StoreModule>()->store();
        gold = s.GetInt("Gold", 0);
        stars = s.GetString("LevelStar");
    });
    ASSERT_TRUE(o.result) << o.error;
    ASSERT_TRUE(o.won);
    // Quitting now, before any coin flies, keeps both.
    EXPECT_EQ(gold, 20);
    EXPECT_EQ(stars.rfind(R"({"1":[3)", 0), 0u) << stars;
}

struct BrokenRun {
    bool levelError = false;
    bool won = false;
    bool backOnTheMap = false;
    std::string stars;
    int gold = -1;
    std::vector<std::string> toasts;
};

// The game on a copy of the data whose level 1 is `level1` (absent: no file), asked to play level 1.
BrokenRun PlayBrokenLevel(const fs::path& data, const std::string* level1) {
    fs::path file = data / "levels" / "normal" / "001.json";
    fs::remove(file);
    if (level1) std::ofstream(file, std::ios::binary) << *level1;
    LevelRunOptions options;
    options.dataDir = data;
    options.until = "";
    // Long enough for a countdown that should never start to have run out, had the level been played.
    options.maxSeconds = 10;
    options.keepLines = true;
    BrokenRun run;
    options.eachFrame = [&](World& w) {
        Store& s = w.GetModule<StoreModule>()->store();
        run.stars = s.GetString("LevelStar");
        run.gold = s.GetInt("Gold", -1);
        if (PrefManager::pref) run.toasts = PrefManager::pref->toasts;
    };
    LevelRunResult result = RunLevel(options, nlohmann::json{{"steps", nlohmann::json::array()}});
    for (const auto& line : result.lines) {
        std::string kind = line.value("kind", "");
        if (kind == "level_error") run.levelError = true;
        if (kind == "level_result" && line.value("won", false)) run.won = true;
        if (kind == "scene_loaded" && run.levelError && line.value("name", "") == "LoadingScene")
            run.backOnTheMap = true;
    }
    return run;
}

TEST(LevelSave, ALevelThatCannotBeBuiltIsNeverWonAndSavesNothing) {
    fs::path root = fs::temp_directory_path() / ("pv_broken_levels_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(PV_DATA_DIR, root / "data", fs::copy_options::recursive);
    nlohmann::json good = LevelFile(1);
    auto with = [&](const char* field, nlohmann::json value) {
        nlohmann::json j = good;
        j["object"]["components"][0][field] = std::move(value);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {"syntax error", std::string("{\"object\": {")},
        {"empty file", std::string()},
        {"not an object", std::string("[1, 2]")},
        {"bytes that are not text", std::string("\xff\xfe{")},
        {"unknown field", with("bogus", 1)},
        {"hostile bee count", with("numberOfBees", 100000)},
        {"no countdown", with("_timePlay", 0)},
        {"missing file", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenRun run = PlayBrokenLevel(root / "data", c.text ? &*c.text : nullptr);
        EXPECT_TRUE(run.levelError);
        EXPECT_FALSE(run.won);
        EXPECT_TRUE(run.backOnTheMap);
        EXPECT_EQ(run.stars, R"({"1":[0]})");
        EXPECT_EQ(run.gold, 0);
        EXPECT_EQ(run.toasts.size(), 1u);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace pv::test
