// The level scene's finishing touches: the win popup tells the player's total stars, every button that
// plays a rewarded ad says so with the ad badge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "../levels/level_play.h"
#include "level/ui_controller.h"
#include "platform/ui/label.h"
#include "screens/ui_win.h"

namespace pv::test {
namespace {

// Checks the level scene in two ways: by playing it and by reading its data. The first test plays
// a recorded win and picks up the popup's star text while the run goes on, then compares it with
// the run's outcome. The second runs no game at all; it walks the scene's JSON tree and looks at
// the click handlers of its buttons.
TEST(WinPopup, ShowsTheTotalStarsAfterAWin) {
    nlohmann::json level = LevelFile(1);
    ASSERT_TRUE(level.contains("solutions"));
    std::string total;
    Outcome o = PlayLevel(1, level["solutions"][0], 1, 2.5, 30, [&](World&) {
        UIController* ui = UIController::uicon;
        Object* popup = ui ? ui->uiwin.Get() : nullptr;
        UIWin* win = popup ? popup->GetComponent<UIWin>() : nullptr;
        if (!win || !popup->activeInHierarchy()) return;
        // Overwritten on each call while the popup is up, so the last text seen is what counts; it
        // stays empty if the popup never shows. A win with 3 stars among 100 levels must read
        // "3/300", so the profile may hold no stars from elsewhere.
        if (Label* l = win->txtStar.Get()) total = l->text;
    });
    ASSERT_TRUE(o.won) << o.error;
    // Out of three stars for every normal level there is.
    EXPECT_EQ(total, std::to_string(o.stars) + "/" + std::to_string(3 * NormalLevelCount()));
}

TEST(LevelScene, RewardedButtonsCarryTheAdBadge) {
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / "scenes" / "GamePlay.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    int rewarded = 0;
    // A std::function, because the lambda calls itself by name for the children. The path grows on
    // the way down and serves the failure message.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& path) {
        std::string here = path + "/" + o.value("name", "");
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") != "Button") continue;
            for (const auto& call : c.value("onClick", nlohmann::json::array())) {
                std::string m = call.value("method", "");
                // Any method that begins with "WatchADS" counts, while the skip handler must match
                // in full.
                if (m.rfind("WatchADS", 0) != 0 && m != "OnClickSkipLevel") continue;
                ++rewarded;
                bool badge = false;
                // The "Ad" object must be a direct child of the button, but the badge may sit
                // anywhere below it, as the dump holds the whole subtree.
                for (const auto& ch : o.value("children", nlohmann::json::array()))
                    if (ch.value("name", "") == "Ad")
                        badge = ch.dump().find("ui/badge_ad") != std::string::npos;
                EXPECT_TRUE(badge) << here << " plays an ad but shows no ad badge";
            }
        }
        for (const auto& ch : o.value("children", nlohmann::json::array()))
            walk(ch, here);
    };
    for (const auto& o : scene["objects"])
        walk(o, "");
    // Without this floor the test would pass when no handler matched, for instance after the
    // methods were renamed. Calls are counted, not buttons.
    EXPECT_GE(rewarded, 4);
}

}  // namespace
}  // namespace pv::test
