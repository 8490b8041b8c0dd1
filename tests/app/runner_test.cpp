// The headless runner as a user runs it: the real binary, a script, event lines on stdout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/script.h"

namespace fs = std::filesystem;

namespace {

// Starts the game binary through a shell and checks its status and standard output, then tests the
// script parser, the script clock and event matching in process. The runner tests go through
// RunPelvoran, which gathers status and output into a RunResult, and TempDir gives a test a folder
// for scripts and profiles. The script tests parse JSON into a pv::Script; one of them then feeds
// a pv::ScriptClock events and times by hand, so what is due at a given moment can be checked
// without waiting for real time.
struct RunResult {
    int status;
    std::string out;
};

// The shell splits and unquotes args, so a test can pass '' to give the binary an empty argument.
// The status is what pclose reports, a wait status and not the plain exit code, so compare it with
// zero only; -1 means the pipe could not be opened. Error output is dropped and never reaches out.
RunResult RunPelvoran(const std::string& args) {
    std::string cmd = std::string(PV_BINARY) + " " + args + " 2>/dev/null";
    RunResult r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, {}};
    char buf[4096];
    size_t n;
    // Reads to the end of the output before pclose: closing the pipe while the binary still writes
    // could kill it and change the status.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    r.status = pclose(p);
    return r;
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same folder, and a second call wipes what the first one put there.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("pelvoran-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(Runner, EmptySceneWithScriptIsDeterministic) {
    fs::path dir = TempDir("determinism");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the binary opens it.
    std::ofstream(dir / "script.json") << R"([{"at": 0.1, "pointer": "down", "screen": [540, 960]},
        {"at": 0.2, "stroke": [[0, 0], [1, 1]], "duration": 0.1}, {"at": 0.5, "key": "space", "down": true}])";
    std::string args = "--headless --data " PV_TEST_DATA_DIR
                       " --scene Empty --seed 7 --max-seconds 1 --script " +
                       (dir / "script.json").string();
    // Each run gets a profile of its own, so nothing the first one saves can change the second.
    RunResult a = RunPelvoran(args + " --profile " + (dir / "a").string());
    RunResult b = RunPelvoran(args + " --profile " + (dir / "b").string());
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_NE(a.out.find(R"("kind":"scene_loaded","name":"Empty")"), std::string::npos) << a.out;
    // The whole output is compared, so a wall-clock time or a profile path in an event line would
    // break this.
    EXPECT_EQ(a.out, b.out);
}

TEST(Runner, UntilStopsAtTheFirstMatchingLine) {
    fs::path dir = TempDir("until");
    RunResult r = RunPelvoran("--headless --data " PV_TEST_DATA_DIR
                              " --scene Empty --until scene_loaded:Empty --profile " +
                              dir.string());
    EXPECT_EQ(r.status, 0);
    // One newline in all: the matching line is printed, and nothing comes before or after it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(Runner, BadArgumentsAndBrokenScenesFail) {
    fs::path dir = TempDir("bad");
    EXPECT_NE(RunPelvoran("--headless --start-level easy:1 --profile " + dir.string()).status, 0);
    EXPECT_NE(
        RunPelvoran("--headless --data " PV_TEST_DATA_DIR " --scene Broken --profile " + dir.string()).status,
        0);
    // Time and position are well formed, which leaves the pointer word as the reason to refuse.
    std::ofstream(dir / "bad.json") << R"([{"at": 1, "pointer": "sideways", "world": [0, 0]}])";
    EXPECT_NE(RunPelvoran("--headless --data " PV_TEST_DATA_DIR " --scene Empty --script " +
                          (dir / "bad.json").string() + " --profile " + dir.string())
                  .status,
              0);
}

TEST(Script, StrokesExpandToOneMovePerFrame) {
    pv::Script s;
    std::string error;
    // The last argument is the frame length: 0.1 s of stroke at 0.02 s a frame gives five moves.
    // The path is 6 long, so the third move, at 60 %, lies 3.6 along it: 3 across and 0.6 up.
    ASSERT_TRUE(pv::ParseScript(
        nlohmann::json::parse(R"([{"at": 1, "stroke": [[0, 0], [3, 0], [3, 3]], "duration": 0.1}])"), s,
        error, 0.02))
        << error;
    ASSERT_EQ(s.steps.size(), 7u);  // down, five moves, up
    EXPECT_EQ(s.steps.front().kind, pv::ScriptStep::Kind::PointerDown);
    EXPECT_EQ(s.steps.back().kind, pv::ScriptStep::Kind::PointerUp);
    EXPECT_NEAR(s.steps[3].point.x, 3.0f, 1e-4);  // 60 % of the way: the corner is at 50 %
    EXPECT_NEAR(s.steps[3].point.y, 0.6f, 1e-4);
    EXPECT_NEAR(s.steps[5].point.y, 3.0f, 1e-4);
}

TEST(Script, MalformedStepsNameTheStep) {
    // In order: no time, a pointer without a position, a stroke without points, a key without its
    // down flag, a step without an action, and steps that are not a list.
    const char* cases[] = {R"([{"pointer": "down", "world": [0, 0]}])",
                           R"([{"at": 0, "pointer": "down"}])",
                           R"([{"at": 0, "stroke": []}])",
                           R"([{"at": 0, "key": "a"}])",
                           R"([{"at": 0}])",
                           R"({"steps": 3})"};
    for (const char* c : cases) {
        pv::Script s;
        std::string error;
        EXPECT_FALSE(pv::ParseScript(nlohmann::json::parse(c), s, error)) << c;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Script, StepsWithTheirOwnAfterCountFromSuccessiveEvents) {
    pv::Script s;
    std::string error;
    ASSERT_TRUE(pv::ParseScript(nlohmann::json::parse(R"({"after": "scene_loaded:Menu", "steps": [
        {"at": 0.5, "tap": "Play"},
        {"after": "scene_loaded:Level", "at": 1, "key": "a", "down": true},
        {"at": 0.2, "key": "b", "down": true},
        {"after": "scene_loaded:Level", "at": 0, "tap": "Home"}]})"),
                                s, error))
        << error;
    // A step without an "after" joins the phase of the step before it, so "b" shares the second
    // phase with "a".
    ASSERT_EQ(s.PhaseCount(), 3u);
    pv::ScriptClock clock(s);
    auto loaded = [&](const char* name, double now) {
        clock.OnEvent("scene_loaded", {{"kind", "scene_loaded"}, {"name", name}}, now);
    };
    // Steps handed out once are not handed out again, which is why the call at 100 returns "a"
    // alone.
    auto due = [&](double now) {
        std::string names;
        for (const pv::ScriptStep* st : clock.Due(now))
            names += st->target + " ";
        return names;
    };
    EXPECT_EQ(due(5), "");  // nothing before the first anchor
    loaded("Level", 5);     // not the first phase's event: ignored
    loaded("Menu", 6);
    EXPECT_EQ(due(6.4), "");
    EXPECT_EQ(due(6.5), "Play ");
    loaded("Level", 7);  // anchors the second phase only; the third waits for the next load
    // Offsets count from the load at 7: "b" is due at 7.2 and "a" at 8, although "a" comes first
    // in the script.
    EXPECT_EQ(due(7.2), "b ");
    EXPECT_EQ(due(100), "a ");
    EXPECT_FALSE(clock.Finished());
    loaded("Level", 101);
    EXPECT_EQ(due(101), "Home ");
    EXPECT_TRUE(clock.Finished());

    // An "after" has to be text; the rest of this step is valid.
    pv::Script bad;
    EXPECT_FALSE(
        pv::ParseScript(nlohmann::json::parse(R"([{"at": 0, "after": 3, "tap": "x"}])"), bad, error));
}

TEST(Script, EventConditions) {
    nlohmann::ordered_json line = {{"kind", "scene_loaded"}, {"name", "GamePlay"}};
    EXPECT_TRUE(pv::EventMatches("scene_loaded", "scene_loaded", line));
    EXPECT_TRUE(pv::EventMatches("scene_loaded:GamePlay", "scene_loaded", line));
    EXPECT_FALSE(pv::EventMatches("scene_loaded:Start", "scene_loaded", line));
    // The kind has to match in full; a leading part of it is not enough, with or without a name
    // after the colon.
    EXPECT_FALSE(pv::EventMatches("scene", "scene_loaded", line));
    EXPECT_FALSE(pv::EventMatches("scene:GamePlay", "scene_loaded", line));
}

}  // namespace

namespace {

TEST(Runner, AnEmptyProfileFolderIsRefusedNotTakenForTheRealOne) {
    for (const char* args : {"--headless --max-seconds 0.1 --profile ''", "profile --profile '' dump"}) {
        RunResult r = RunPelvoran(std::string(args) + " --data " PV_TEST_DATA_DIR);
        EXPECT_NE(r.status, 0) << args;
        // The refusal has to come before any scene is loaded, not just end in a bad status.
        EXPECT_EQ(r.out.find("scene_loaded"), std::string::npos) << args;
    }
}

}  // namespace
