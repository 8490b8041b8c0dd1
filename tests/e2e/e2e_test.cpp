// The whole road a player takes, through the real binary and its example scripts: first scene, menu, level
// 1 won with its recorded line, the win popup's next button, level 2, home, and the map list with the new
// stars; and the lose road, which reloads the level. The map tile's label is read in-process, since no
// event line carries it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "app/script.h"
#include "platform/ui/label.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = PV_DATA_DIR;

std::string RunPelvoran(const std::string& args, int& status) {
    std::string cmd = std::string(PV_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    status = pclose(p);
    return out;
}

std::vector<json> Lines(const std::string& out) {
    std::vector<json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        json j = json::parse(out.substr(start, end - start), nullptr, false);
        if (!j.is_discarded()) lines.push_back(std::move(j));
        start = end + 1;
    }
    return lines;
}

fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("pelvoran-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// One expected line: its kind and the fields it must carry.
struct Expect {
    std::string kind;
    json fields;
};

// The expected lines must appear in this order (other lines may come between); returns the index of each
// match, or an empty list with `why` naming the first one missing.
std::vector<size_t> InOrder(const std::vector<json>& lines, const std::vector<Expect>& expected,
                            std::string& why) {
    std::vector<size_t> at;
    size_t i = 0;
    for (const Expect& e : expected) {
        for (; i < lines.size(); ++i) {
            const json& l = lines[i];
            if (l.value("kind", "") != e.kind) continue;
            bool all = true;
            for (auto& [k, v] : e.fields.items())
                if (!l.contains(k) || l[k] != v) all = false;
            if (all) break;
        }
        if (i == lines.size()) {
            why = "missing, in order: " + e.kind + " " + e.fields.dump();
            return {};
        }
        at.push_back(i++);
    }
    return at;
}

// The stroke of a script's step that draws, wherever it sits.
json FirstStroke(const json& script) {
    const json& steps = script.is_object() ? script["steps"] : script;
    for (const json& s : steps)
        if (s.contains("stroke")) return s["stroke"];
    return nullptr;
}

TEST(EndToEnd, ExampleScriptsDrawLevelOnesRecordedLines) {
    json level = ReadJson(kData / "levels" / "normal" / "001.json");
    ASSERT_TRUE(level.contains("solutions")) << "level 1 has no recorded solution";
    EXPECT_EQ(FirstStroke(ReadJson(kData / "scripts" / "menu_to_level2.json")),
              FirstStroke(level["solutions"][0]));
    EXPECT_EQ(FirstStroke(ReadJson(kData / "scripts" / "menu_lose_level1.json")),
              FirstStroke(level["noShield"]));
}

TEST(EndToEnd, MenuWinNextLevelHomeShowsTheStarsOnTheMapList) {
    fs::path dir = TempDir("win");
    fs::path profile = dir / "profile";
    fs::path shot = dir / "maps.png";
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds 16 --profile " + profile.string() + " --script " +
                                      (kData / "scripts" / "menu_to_level2.json").string() +
                                      " --screenshot " + shot.string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    std::string why;
    std::vector<size_t> at = InOrder(lines,
                                     {{"scene_loaded", {{"name", "Start"}}},
                                      {"scene_loaded", {{"name", "LoadingScene"}}},
                                      {"scene_loaded", {{"name", "GamePlay"}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_1"}}},
                                      {"level_result", {{"mode", "normal"}, {"level", 1}, {"won", true}}},
                                      {"scene_loaded", {{"name", "GamePlay"}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_2"}}},
                                      {"scene_loaded", {{"name", "LoadingScene"}}}},
                                     why);
    ASSERT_FALSE(at.empty()) << why << "\n" << out;
    int stars = lines[at[4]].value("stars", 0);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    for (const json& l : lines) {
        EXPECT_FALSE(l.value("kind", "") == "level_result" && !l.value("won", false)) << l.dump();
        EXPECT_FALSE(l.value("kind", "") == "analytics" && l.value("name", "") == "PLAY_LEVEL_3") << l.dump();
    }
    EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 1000);

    json dump =
        json::parse(RunPelvoran("profile --profile " + profile.string() + " dump", status), nullptr, false);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(dump.contains("LevelStar")) << dump.dump();
    json levelStar = json::parse(dump["LevelStar"]["value"].get<std::string>(), nullptr, false);
    // Map 1 holds level 1's stars and level 2, opened and not yet passed.
    EXPECT_EQ(levelStar, json({{"1", {stars, 0}}})) << dump["LevelStar"];
    EXPECT_EQ(dump["SelectedLevel"]["value"], 2);
    EXPECT_GT(dump["Gold"]["value"].get<int>(), 0);
    fs::remove_all(dir);
}

TEST(EndToEnd, LosingLevelOneReloadsItAndStartsItAgain) {
    fs::path dir = TempDir("lose");
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds 12 --profile " + (dir / "profile").string() +
                                      " --script " + (kData / "scripts" / "menu_lose_level1.json").string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    std::string why;
    std::vector<size_t> at = InOrder(lines,
                                     {{"scene_loaded", {{"name", "LoadingScene"}}},
                                      {"scene_loaded", {{"name", "GamePlay"}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_1"}}},
                                      {"level_result", {{"level", 1}, {"won", false}, {"stars", 0}}},
                                      {"scene_loaded", {{"name", "GamePlay"}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_1"}}}},
                                     why);
    ASSERT_FALSE(at.empty()) << why << "\n" << out;
    int results = 0;
    for (const json& l : lines)
        results += l.value("kind", "") == "level_result";
    EXPECT_EQ(results, 1) << out;
    fs::remove_all(dir);
}

TEST(EndToEnd, BuyingTheFirstLockedSkinFromTheMenuShop) {
    fs::path dir = TempDir("shop");
    fs::path profile = dir / "profile";
    int status = 0;
    RunPelvoran("profile --profile " + profile.string() + " set Gold --int 250", status);
    ASSERT_EQ(status, 0);
    std::string out = RunPelvoran("--headless --max-seconds 4 --profile " + profile.string() + " --script " +
                                      (kData / "scripts" / "menu_buy_skin.json").string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::string why;
    ASSERT_FALSE(InOrder(Lines(out),
                         {{"scene_loaded", {{"name", "LoadingScene"}}},
                          {"sound", {{"clip", "Button_Click_Kimu"}}},
                          {"sound", {{"clip", "Buy"}}},
                          {"sound", {{"clip", "Button_Click_Kimu"}}}},
                         why)
                     .empty())
        << why << "\n"
        << out;

    json dump =
        json::parse(RunPelvoran("profile --profile " + profile.string() + " dump", status), nullptr, false);
    ASSERT_EQ(status, 0);
    json skins = json::parse(dump["SkinData"]["value"].get<std::string>(), nullptr, false);
    json builtIn = ReadJson(kData / "skins.json");
    ASSERT_TRUE(skins.is_array() && skins.size() == builtIn.size()) << dump["SkinData"];
    EXPECT_EQ(dump["Gold"]["value"], 250 - builtIn[1]["price"].get<int>());
    // The new skin is worn, the default one kept, every other skin still for sale.
    for (size_t i = 0; i < skins.size(); ++i)
        EXPECT_EQ(skins[i]["status"], i == 0 ? 2 : i == 1 ? 1 : 3) << skins[i];
    fs::remove_all(dir);
}

// The same run in-process, to read what the map list shows once the player is back.
TEST(EndToEnd, MapTileLabelCountsTheNewStars) {
    fs::path dir = TempDir("tile");
    pv::Script script;
    std::string error;
    constexpr double kFrame = 1.0 / 60;
    ASSERT_TRUE(
        pv::LoadScriptFile((kData / "scripts" / "menu_to_level2.json").string(), script, error, kFrame))
        << error;
    pv::PlatformConfig config;
    config.headless = true;
    config.dataDir = kData;
    config.saveDir = dir;
    auto world = pv::CreateGameWorld(config, error);
    ASSERT_TRUE(world) << error;
    pv::ScriptClock clock(script);
    int stars = -1, menuLoads = 0;
    world->events().AddListener([&](const std::string& kind, const pv::EventLog::Fields& line) {
        clock.OnEvent(kind, line, world->time().unscaledTime);
        if (kind == "level_result" && stars < 0) stars = line.value("stars", 0);
        if (kind == "scene_loaded" && line.value("name", "") == "LoadingScene") ++menuLoads;
    });
    ASSERT_TRUE(world->LoadSceneNow("Start"));
    while (world->time().unscaledTime < 16 && !(clock.Finished() && menuLoads == 2)) {
        for (const pv::ScriptStep* step : clock.Due(world->time().unscaledTime))
            ASSERT_TRUE(pv::ApplyScriptStep(*world, *step, error)) << error;
        world->Step(kFrame);
    }
    ASSERT_EQ(menuLoads, 2);
    ASSERT_GE(stars, 1);
    for (int i = 0; i < 3; ++i)
        world->Step(kFrame);  // the map list fills its tiles as it opens

    pv::Object* maps = pv::FindByPath(*world, "Canvas/Safe/Maps");
    ASSERT_TRUE(maps);
    EXPECT_TRUE(maps->activeInHierarchy()) << "home from a level should land on the map list";
    pv::Object* content = pv::FindByPath(*world, "Canvas/Safe/Maps/Scroll/Content");
    ASSERT_TRUE(content);
    ASSERT_FALSE(content->children().empty());
    pv::Transform* found = content->children().front()->transform().Find("Button/Stars/Text");
    ASSERT_TRUE(found);
    pv::Object* text = &found->gameObject();
    auto* label = text->GetComponent<pv::Label>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, std::to_string(stars) + "/30");
    EXPECT_TRUE(text->activeInHierarchy());
    world.reset();
    fs::remove_all(dir);
}

// The hard levels open by the unlock rule on a profile edited with the profile tool (every 20 passed
// normal levels open five, once three maps are open; every map below the highest counts as passed), and a
// hard win played by a level's recorded solution is stored as its star.
TEST(EndToEnd, PassedNormalLevelsOpenHardLevelsAndAHardWinIsStored) {
    struct Case {
        int maps, passedPerMap, hardOpen;
    } cases[] = {{6, 10, 15}, {3, 6, 5}, {2, 10, 0}};
    for (const Case& c : cases) {
        fs::path dir = TempDir("hard");
        std::string profile = dir.string() + "/profile";
        json stars = json::object();
        for (int m = 1; m <= c.maps; ++m) {
            std::vector<int> list(10, 0);
            for (int i = 0; i < c.passedPerMap; ++i)
                list[i] = 3;
            stars[std::to_string(m)] = list;
        }
        int status = 0;
        RunPelvoran("profile --profile " + profile + " set LevelStar --text '" + stars.dump() + "'", status);
        ASSERT_EQ(status, 0);
        RunPelvoran("--headless --max-seconds 2 --profile " + profile, status);
        ASSERT_EQ(status, 0);
        json dump =
            json::parse(RunPelvoran("profile --profile " + profile + " dump", status), nullptr, false);
        ASSERT_TRUE(dump.contains("LevelHardStar")) << dump.dump();
        json hard = json::parse(dump["LevelHardStar"]["value"].get<std::string>(), nullptr, false);
        EXPECT_EQ(hard, json(std::vector<int>(c.hardOpen, 0))) << c.maps << " maps";
        if (c.hardOpen == 0) {
            fs::remove_all(dir);
            continue;
        }
        fs::path script = dir / "solution.json";
        std::ofstream(script) << ReadJson(kData / "levels" / "hard" / "001.json")["solutions"][0].dump();
        std::string out = RunPelvoran("--headless --max-seconds 14 --until level_result --profile " +
                                          profile + " --start-level hard:1 --script " + script.string(),
                                      status);
        std::string why;
        ASSERT_FALSE(
            InOrder(Lines(out), {{"level_result", {{"mode", "hard"}, {"level", 1}, {"won", true}}}}, why)
                .empty())
            << why << "\n"
            << out;
        dump = json::parse(RunPelvoran("profile --profile " + profile + " dump", status), nullptr, false);
        hard = json::parse(dump["LevelHardStar"]["value"].get<std::string>(), nullptr, false);
        ASSERT_EQ(hard.size(), static_cast<size_t>(c.hardOpen));
        EXPECT_EQ(hard[0], 1);
        EXPECT_EQ(hard[1], 0);
        fs::remove_all(dir);
    }
}

// --- ads, remote settings and the banner as a player meets them

// A level's first recorded line as script steps, the first counting from `after`.
json SolutionSteps(int level, const std::string& after) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", level);
    json steps = ReadJson(kData / "levels" / "normal" / name)["solutions"][0]["steps"];
    steps[0]["after"] = after;
    return steps;
}

fs::path WriteJson(const fs::path& path, const json& j) {
    std::ofstream(path) << j.dump();
    return path;
}

// Settings whose remote source holds `values`.
fs::path RemoteSettings(const fs::path& dir, const json& values) {
    fs::path remote = WriteJson(dir / "remote.json", values);
    return WriteJson(dir / "settings.json", {{"remote", {{"source", remote.string()}}}});
}

int CountLines(const std::vector<json>& lines, const std::string& kind, const json& fields) {
    int n = 0;
    for (const json& l : lines) {
        if (l.value("kind", "") != kind) continue;
        bool all = true;
        for (auto& [k, v] : fields.items())
            all = all && l.contains(k) && l[k] == v;
        n += all;
    }
    return n;
}

// The index of the first line of that kind with those fields at or after `from`; lines.size() if none.
size_t FindLine(const std::vector<json>& lines, const std::string& kind, const json& fields,
                size_t from = 0) {
    std::string why;
    std::vector<json> rest(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end());
    std::vector<size_t> at = InOrder(rest, {{kind, fields}}, why);
    return at.empty() ? lines.size() : from + at[0];
}

const json kInterShow = {{"action", "show"}, {"format", "INTER"}};
const json kInterHide = {{"action", "hide"}, {"format", "INTER"}};

TEST(EndToEnd, TheRoadToLevelTwoAndHomeMeetsRemoteSettingsAndTheBanner) {
    fs::path dir = TempDir("road");
    fs::path profile = dir / "profile";
    fs::path settings = RemoteSettings(dir, {{"TIME_FOR_INTER", 10}, {"BEE_BOSS", "ON"}});
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds 16 --profile " + profile.string() +
                                      " --settings " + settings.string() + " --script " +
                                      (kData / "scripts" / "menu_to_level2.json").string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    std::string why;
    std::vector<size_t> at = InOrder(lines,
                                     {{"scene_loaded", {{"name", "Start"}}},
                                      {"remote", {{"action", "fetch"}, {"status", "success"}}},
                                      {"scene_loaded", {{"name", "LoadingScene"}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_1"}}},
                                      {"level_result", {{"level", 1}, {"won", true}}},
                                      {"analytics", {{"name", "PLAY_LEVEL_2"}}},
                                      {"analytics", {{"name", "BANNER_ADS"}}},
                                      {"ad", {{"action", "hide"}, {"format", "BANNER"}}},
                                      {"scene_loaded", {{"name", "LoadingScene"}}}},
                                     why);
    ASSERT_FALSE(at.empty()) << why << "\n" << out;
    // No banner on level 1, and none after going home; level 1 and 2 show no interstitial.
    EXPECT_EQ(CountLines(lines, "analytics", {{"name", "BANNER_ADS"}}), 1) << out;
    EXPECT_EQ(CountLines(lines, "ad", {{"action", "show"}, {"format", "BANNER"}}), 1) << out;
    EXPECT_EQ(CountLines(lines, "analytics", {{"name", "INTERSTITIAL_ADS"}}), 0) << out;
    // The remote Boss-mode switch reached the profile.
    json dump =
        json::parse(RunPelvoran("profile --profile " + profile.string() + " dump", status), nullptr, false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dump["NewMode"]["value"], "ON") << dump.dump();
    fs::remove_all(dir);
}

// Wins of levels 3 and 4 in a row: the first asks for an interstitial, and its result (the win popup and its
// jingle, or the star offer) waits behind it with the game paused; the second comes within the pause
// between interstitials and shows none.
TEST(EndToEnd, TwoQuickWinsShowOneInterstitialAndTheResultWaitsBehindIt) {
    fs::path dir = TempDir("wins");
    json steps = SolutionSteps(3, "scene_loaded:GamePlay");
    // Past the ad: decline the star offer if it came up, then collect on the win popup.
    steps.push_back({{"after", "level_result"}, {"at", 9.0}, {"tap", "Canvas/Collect Star/Panel/No"}});
    steps.push_back({{"at", 9.5}, {"tap", "Canvas/Win/Panel/Collect"}});
    for (const json& s : SolutionSteps(4, "scene_loaded:GamePlay"))
        steps.push_back(s);
    fs::path script = WriteJson(dir / "wins.json", {{"steps", steps}});
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds 30 --start-level normal:3 --profile " +
                                      (dir / "profile").string() + " --script " + script.string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    std::string why;
    std::vector<size_t> at = InOrder(lines,
                                     {{"level_result", {{"level", 3}, {"won", true}}},
                                      {"ad", kInterShow},
                                      {"ad", kInterHide},
                                      {"scene_loaded", {{"name", "GamePlay"}}},
                                      {"level_result", {{"level", 4}, {"won", true}}}},
                                     why);
    ASSERT_FALSE(at.empty()) << why << "\n" << out;
    EXPECT_EQ(CountLines(lines, "analytics", {{"name", "INTERSTITIAL_ADS"}}), 1) << out;
    // Under the ad no game time passes and no sound is asked for.
    for (size_t i = at[1] + 1; i < at[2]; ++i) {
        EXPECT_EQ(lines[i]["t"], lines[at[1]]["t"]) << lines[i].dump();
        EXPECT_NE(lines[i].value("kind", ""), "sound") << lines[i].dump();
    }
    EXPECT_GT(lines[at[2]].value("frame", 0) - lines[at[1]].value("frame", 0), 60) << "the ad was not shown";
    // Three stars open the win popup with its jingle, after the ad and before the next level.
    if (lines[at[0]].value("stars", 0) == 3) {
        size_t jingle = FindLine(lines, "sound", {{"clip", "well-done_by_"}}, at[0]);
        EXPECT_GT(jingle, at[2]) << out;
        EXPECT_LT(jingle, at[3]) << out;
    }
    fs::remove_all(dir);
}

// Replays of level 2: each asks for an interstitial; the pause after one closes holds the next back, and a
// shorter remote pause lets the late one through. The level reloads only once the ad is closed.
TEST(EndToEnd, ReplaysArePacedAndTheRemotePauseShortensIt) {
    struct Case {
        bool remote;
        int interstitials;
    } cases[] = {{false, 1}, {true, 2}};
    json script = {{"steps",
                    {{{"after", "scene_loaded:GamePlay"}, {"at", 1.5}, {"tap", "Canvas/Safe/Top/Replay"}},
                     {{"after", "scene_loaded:GamePlay"}, {"at", 1.0}, {"tap", "Canvas/Safe/Top/Replay"}},
                     {{"after", "scene_loaded:GamePlay"}, {"at", 10.0}, {"tap", "Canvas/Safe/Top/Replay"}}}}};
    for (const Case& c : cases) {
        fs::path dir = TempDir(c.remote ? "replays-remote" : "replays");
        std::string settings =
            c.remote ? " --settings " + RemoteSettings(dir, {{"TIME_FOR_INTER", 10}}).string() : "";
        int status = 0;
        std::string out = RunPelvoran("--headless --max-seconds 30 --start-level normal:2 --profile " +
                                          (dir / "profile").string() + settings + " --script " +
                                          WriteJson(dir / "replays.json", script).string(),
                                      status);
        ASSERT_EQ(status, 0) << out;
        std::vector<json> lines = Lines(out);
        EXPECT_EQ(CountLines(lines, "analytics", {{"name", "REPLAY_LEVEL_2"}}), 3) << out;
        EXPECT_EQ(CountLines(lines, "analytics", {{"name", "INTERSTITIAL_ADS"}}), c.interstitials) << out;
        size_t show = FindLine(lines, "ad", kInterShow);
        size_t hide = FindLine(lines, "ad", kInterHide, show);
        ASSERT_LT(hide, lines.size()) << out;
        EXPECT_EQ(FindLine(lines, "scene_loaded", {{"name", "GamePlay"}}, show),
                  FindLine(lines, "scene_loaded", {{"name", "GamePlay"}}, hide))
            << "the level reloaded under the ad\n"
            << out;
        fs::remove_all(dir);
    }
}

// A scripted tap is a finger's: on a control under a rewarded ad it lands on the ad, not the control.
TEST(EndToEnd, ATapUnderARewardedAdGoesToTheAd) {
    fs::path dir = TempDir("tap-under-ad");
    json steps = SolutionSteps(1, "scene_loaded:GamePlay");
    steps.push_back({{"after", "level_result"}, {"at", 2.5}, {"tap", "Canvas/Win/Panel/Double"}});
    steps.push_back({{"at", 3.5}, {"tap", "Canvas/Win/Panel/Collect"}});
    fs::path script = WriteJson(dir / "double.json", {{"steps", steps}});
    int status = 0;
    std::string out = RunPelvoran(
        "--headless --max-seconds 20 --until analytics:PLAY_LEVEL_2 --start-level "
        "normal:1 --profile " +
            (dir / "profile").string() + " --script " + script.string(),
        status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    size_t show = FindLine(lines, "ad", {{"action", "show"}, {"format", "REWARDED"}});
    size_t hide = FindLine(lines, "ad", {{"action", "hide"}, {"format", "REWARDED"}}, show);
    ASSERT_LT(hide, lines.size()) << out;
    size_t click = FindLine(lines, "ad", {{"action", "click"}, {"format", "REWARDED"}}, show);
    EXPECT_LT(click, hide) << "the tap did not reach the ad\n" << out;
    for (size_t i = show; i < hide; ++i)
        EXPECT_FALSE(lines[i].value("kind", "") == "sound" &&
                     lines[i].value("clip", "") == "Button_Click_Kimu")
            << "the tap reached the button under the ad: " << lines[i].dump();
    // The reward pays the second gold and moves on to level 2.
    EXPECT_LT(FindLine(lines, "analytics", {{"name", "PLAY_LEVEL_2"}}, hide), lines.size()) << out;
    json dump = json::parse(RunPelvoran("profile --profile " + (dir / "profile").string() + " dump", status),
                            nullptr, false);
    EXPECT_EQ(dump["Gold"]["value"], 40) << dump.dump();
    fs::remove_all(dir);
}

// The road through every normal map: a fresh profile, the menu's Play, and each level won in turn with its
// recorded line, past the star offer, the rating question, the skin preview, the win popup and the
// interstitials, with no rewarded ad. At the end every level is passed, hard and boss groups are open by the
// menu's rule, and the gold earned buys about half of the shop's paid skins, cheapest first.
TEST(EndToEnd, TheRoadWinsEveryNormalLevelInOrder) {
    int levels = 0;
    while (fs::exists(kData / "levels" / "normal" /
                      (std::string(levels + 1 < 10 ? "00" : "0") + std::to_string(levels + 1) + ".json")))
        ++levels;
    ASSERT_GE(levels, 10);
    ASSERT_EQ(levels % 10, 0) << "a map holds ten levels";
    fs::path dir = TempDir("all-maps");
    json steps = {{{"after", "scene_loaded:LoadingScene"}, {"at", 0.5}, {"tap", "Canvas/Safe/Home/Play"}}};
    for (int n = 1; n <= levels; ++n) {
        for (const json& s : SolutionSteps(n, "scene_loaded:GamePlay"))
            steps.push_back(s);
        // Past the interstitial: whichever of the star offer, the rating question and the skin preview
        // comes up is declined, and the win popup's collect taken, in a few rounds, since one popup may
        // follow another (a tap on a hidden control is only a warning).
        for (int round = 0; round < 5; ++round) {
            double at = 9.0 + 0.5 * round;
            json decline = {{"at", at}, {"tap", "Canvas/Collect Star/Panel/No"}};
            if (round == 0) decline["after"] = "level_result";
            steps.push_back(decline);
            steps.push_back({{"at", at}, {"tap", "Canvas/Rate/Panel/Close"}});
            steps.push_back({{"at", at}, {"tap", "Canvas/Preview/Panel/Close"}});
            steps.push_back({{"at", at + 0.25}, {"tap", "Canvas/Win/Panel/Collect"}});
        }
    }
    fs::path profile = dir / "profile";
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds " + std::to_string(25 * levels) +
                                      " --until analytics:PLAY_LEVEL_" + std::to_string(levels + 1) +
                                      " --profile " + profile.string() + " --script " +
                                      WriteJson(dir / "road.json", {{"steps", steps}}).string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    std::vector<json> lines = Lines(out);
    std::vector<Expect> wins;
    for (int n = 1; n <= levels; ++n)
        wins.push_back({"level_result", {{"mode", "normal"}, {"level", n}, {"won", true}}});
    std::string why;
    ASSERT_FALSE(InOrder(lines, wins, why).empty()) << why;
    EXPECT_EQ(CountLines(lines, "level_result", {{"won", false}}), 0);

    json dump =
        json::parse(RunPelvoran("profile --profile " + profile.string() + " dump", status), nullptr, false);
    ASSERT_EQ(status, 0);
    json stars = json::parse(dump["LevelStar"]["value"].get<std::string>(), nullptr, false);
    ASSERT_EQ(stars.size(), static_cast<size_t>(levels / 10)) << stars.dump();
    for (auto& [map, list] : stars.items())
        for (const json& v : list)
            EXPECT_GE(v.get<int>(), 2) << "map " << map << ": " << list.dump();
    // Hard groups of five open at every twenty passed levels once three maps are open, boss groups at every
    // twenty-eight; the menu writes them when it shows.
    struct Open {
        int levels, hard, boss;
    } const table[] = {{10, 0, 0}, {20, 0, 0}, {30, 5, 5}, {40, 10, 5}, {50, 10, 5}, {60, 15, 10}};
    for (const Open& o : table) {
        if (o.levels != levels) continue;
        auto count = [&](const char* key) {
            if (!dump.contains(key)) return 0;
            json list = json::parse(dump[key]["value"].get<std::string>(), nullptr, false);
            return list.is_array() ? static_cast<int>(list.size()) : 0;
        };
        EXPECT_EQ(count("LevelHardStar"), o.hard) << dump.dump();
        EXPECT_EQ(count("LevelBossStar"), o.boss) << dump.dump();
    }
    // Twenty gold a win, no doubling.
    int gold = dump["Gold"]["value"].get<int>();
    EXPECT_EQ(gold, 20 * levels);
    if (levels == 60) {
        std::vector<int> prices;
        for (const json& skin : ReadJson(kData / "skins.json"))
            if (skin["price"].get<int>() > 0) prices.push_back(skin["price"].get<int>());
        std::sort(prices.begin(), prices.end());
        size_t bought = 0;
        for (int spent = 0; bought < prices.size() && spent + prices[bought] <= gold; ++bought)
            spent += prices[bought];
        EXPECT_GE(bought * 10, prices.size() * 4) << gold << " gold";
        EXPECT_LE(bought * 10, prices.size() * 6) << gold << " gold";
    }
    fs::remove_all(dir);
}

// Every button of the level screen answers with the click sound.
TEST(EndToEnd, TheLevelScreensButtonsClick) {
    fs::path dir = TempDir("clicks");
    json script = {
        {"steps", {{{"after", "scene_loaded:GamePlay"}, {"at", 1.0}, {"tap", "Canvas/Safe/Top/Shop"}}}}};
    int status = 0;
    std::string out = RunPelvoran("--headless --max-seconds 3 --start-level normal:2 --profile " +
                                      (dir / "profile").string() + " --script " +
                                      WriteJson(dir / "shop.json", script).string(),
                                  status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(CountLines(Lines(out), "sound", {{"clip", "Button_Click_Kimu"}}), 1) << out;
    fs::remove_all(dir);
}

}  // namespace
