// The binary's --start-level and the in-process level entry print the same lines for a script and a seed,
// and stopping at a certain verdict never changes the verdict.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level_play.h"

namespace pv::test {
namespace {

// Runs the same level by different routes and demands the same account of it. BinaryLines starts
// the real program in a shell and splits its output into lines, InProcessLines gets its lines from
// RunLevel, and the first test compares the two texts line by line. The second test stays in
// process and runs RunLevel twice, with and without stopping at the verdict. Level, script and
// seed have to match on both sides, or the comparison means nothing.
std::vector<std::string> BinaryLines(int level, const nlohmann::json& script, uint64_t seed) {
    auto dir = std::filesystem::temp_directory_path() / ("pv_entry_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto scriptPath = dir / "script.json";
    // The unnamed stream is closed at the end of this statement, so the script is fully written
    // before the program starts to read it.
    std::ofstream(scriptPath) << script.dump();
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + PV_BINARY +
                          "' --headless --log-level off --profile '" + (dir / "profile").string() +
                          "' --data '" + PV_DATA_DIR + "' --start-level normal:" + std::to_string(level) +
                          " --seed " + std::to_string(seed) + " --script '" + scriptPath.string() +
                          "' --until level_result";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A pipe that fails to open gives an empty list, which the test reports as a failure.
    if (!pipe) return lines;
    std::string current;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        // A read may end in the middle of a line, so the unfinished part waits in current for the
        // next one: "ab\ncd" and then "e\n" give "ab" and "cde".
        for (size_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                current += buffer[i];
                continue;
            }
            lines.push_back(current);
            current.clear();
        }
    }
    // Waits for the program to end and yields its exit status, so the directory with its script
    // and profile is removed only afterwards.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    std::filesystem::remove_all(dir);
    return lines;
}

// Mirrors the command line of BinaryLines through options. keepLines asks for the event lines, and
// dump turns each back into compact JSON text that can be compared character by character.
std::vector<std::string> InProcessLines(int level, const nlohmann::json& script, uint64_t seed) {
    LevelRunOptions options;
    options.level.level = level;
    options.seed = seed;
    options.dataDir = PV_DATA_DIR;
    options.maxSeconds = 600;
    options.keepLines = true;
    LevelRunResult run = RunLevel(options, script);
    EXPECT_TRUE(run.error.empty()) << run.error;
    std::vector<std::string> lines;
    for (const auto& line : run.lines)
        lines.push_back(line.dump());
    return lines;
}

struct Case {
    int level;
    const char* proof;  // "solutions" (the first) or "noShield"
    uint64_t seed;
};

TEST(LevelEntry, TheBinaryAndTheInProcessEntryPrintTheSameLines) {
    for (Case c : {Case{6, "solutions", 3}, Case{2, "noShield", 7}}) {
        nlohmann::json file = LevelFile(c.level);
        // The conversion to std::string makes this a comparison of text, not of pointers.
        // "solutions" holds a list, of which the first is taken, while "noShield" is itself a
        // script.
        nlohmann::json script = std::string(c.proof) == "solutions" ? file["solutions"][0] : file[c.proof];
        std::vector<std::string> binary = BinaryLines(c.level, script, c.seed);
        std::vector<std::string> inProcess = InProcessLines(c.level, script, c.seed);
        ASSERT_FALSE(binary.empty()) << "level " << c.level;
        auto result = std::find_if(binary.begin(), binary.end(), [](const std::string& line) {
            return line.find("\"kind\":\"level_result\"") != std::string::npos;
        });
        EXPECT_NE(result, binary.end()) << "level " << c.level << " ends in its result's frame";
        // Fatal, because the loop below uses one index for both lists and would run past the
        // shorter one.
        ASSERT_EQ(binary.size(), inProcess.size()) << "level " << c.level;
        for (size_t i = 0; i < binary.size(); ++i)
            EXPECT_EQ(binary[i], inProcess[i]) << "level " << c.level << " line " << i;
    }
}

TEST(LevelEntry, StoppingAtACertainVerdictKeepsTheVerdict) {
    for (Case c : {Case{1, "noShield", 1}, Case{4, "noShield", 2}, Case{3, "solutions", 1}}) {
        nlohmann::json file = LevelFile(c.level);
        nlohmann::json script = std::string(c.proof) == "solutions" ? file["solutions"][0] : file[c.proof];
        LevelRunOptions options;
        options.level.level = c.level;
        options.seed = c.seed;
        options.dataDir = PV_DATA_DIR;
        LevelRunResult full = RunLevel(options, script);
        // The same options are used again with this one switch changed, so a difference between
        // the runs can come from nothing else in them.
        options.stopAtVerdict = true;
        LevelRunResult fast = RunLevel(options, script);
        ASSERT_TRUE(full.result && fast.result) << "level " << c.level;
        EXPECT_EQ(fast.won, full.won) << "level " << c.level;
        EXPECT_EQ(fast.stars, full.stars) << "level " << c.level;
        EXPECT_NEAR(fast.length, full.length, 1e-4) << "level " << c.level;
        // The full run decides which rule applies: a win must not be cut short, while a loss must
        // end early and in fewer frames than the full run took.
        if (full.won) {
            EXPECT_FALSE(fast.early);
        } else {
            EXPECT_TRUE(fast.early) << "a loss with time left stops before its result line";
            EXPECT_LT(fast.frames, full.frames);
        }
    }
}

}  // namespace
}  // namespace pv::test
