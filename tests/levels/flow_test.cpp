// A normal level played through the level scene: the win flow ends in the next level's scene, the lose flow
// in a reload of the same level that sends its play event again.
#include <gtest/gtest.h>

#include <algorithm>

#include "level_play.h"

namespace pv::test {
namespace {

int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

TEST(LevelFlow, AWinLeadsToTheNextLevel) {
    // A line short enough for three stars, so the win popup (not the star offer) comes up.
    nlohmann::json script = nlohmann::json::parse(R"({"after": "scene_loaded:GamePlay", "steps": [
        {"at": 0.6, "stroke": [[-0.73, -3.5], [0.3, -3.47], [0.88, -3.56]], "duration": 0.4}]})");
    // The win popup's collect button, pressed once the check mark and the popup are up.
    script["steps"].push_back({{"at", 11.0}, {"tap", "Canvas/Win/Panel/Collect"}});
    Outcome o = PlayLevel(1, script, 1, 8);
    ASSERT_TRUE(o.result);
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.stars, 3);
    EXPECT_EQ(Count(o.tracked, "WIN_LEVEL_1"), 1);
    EXPECT_EQ(Count(o.scenes, "GamePlay"), 2) << "the next level is another load of the level scene";
    auto win = std::find(o.tracked.begin(), o.tracked.end(), "WIN_LEVEL_1");
    EXPECT_NE(std::find(win, o.tracked.end(), "PLAY_LEVEL_2"), o.tracked.end());
}

TEST(LevelFlow, ALossReloadsTheSameLevel) {
    Outcome o = PlayLevel(1, LevelFile(1)["noShield"], 1, 3);
    ASSERT_TRUE(o.result);
    EXPECT_FALSE(o.won);
    EXPECT_EQ(Count(o.scenes, "GamePlay"), 2);
    EXPECT_EQ(Count(o.tracked, "PLAY_LEVEL_1"), 2);
    EXPECT_EQ(Count(o.tracked, "PLAY_LEVEL_2"), 0);
}

}  // namespace
}  // namespace pv::test
