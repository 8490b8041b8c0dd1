// `pelvoran solve`: a short search on the first level finds a line that replays as a win, and bad input
// ends with exit code 2 before anything is played.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "app/trials.h"
#include "level_play.h"

namespace pv::test {
namespace {

struct Ran {
    int code = -1;
    std::string out;
};

Ran RunBinary(const std::string& args) {
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + PV_BINARY +
                          "' solve " + args + " --data '" + PV_DATA_DIR + "' 2>/dev/null";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        ran.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(Solve, FindsALineThatReplaysAsAWin) {
    // A budget of attempts, not seconds: the same search however busy the machine is.
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers an attempt is about ten times slower: there a short run drives the search's code
    // under the checkers and must end cleanly, with a line or with "no robust line" (code 1); the optimised
    // build proves that the search finds one.
    Ran ran = RunBinary("normal:1 --attempts 250 --jobs 2 --seed 3");
    ASSERT_TRUE(ran.code == 0 || ran.code == 1) << ran.code << ": " << ran.out;
    if (ran.code == 1) return;
#else
    Ran ran = RunBinary("normal:1 --attempts 800 --jobs 2 --seed 3");
    ASSERT_EQ(ran.code, 0) << ran.out;
#endif
    nlohmann::json script = nlohmann::json::parse(ran.out, nullptr, false);
    ASSERT_TRUE(script.is_object()) << ran.out;
    // Ten trials it was never searched on: a line robust for a hand wins most of them.
    int wins = 0;
    for (int k = 61; k <= 70; ++k) {
        Trial trial = TrialNumber(k);
        Outcome o = PlayLevel(1, ApplyTrial(script, trial), trial.seed);
        EXPECT_TRUE(o.error.empty()) << o.error;
        wins += o.won;
    }
    EXPECT_GE(wins, 7) << "a robust line wins trials it was never searched on: " << ran.out;
}

TEST(Solve, BadInputEndsWithCodeTwo) {
    for (const char* args : {"normal:0", "normal:999", "sideways:1", "normal:x", "normal:1 --budget 0",
                             "normal:1 --jobs 0", "normal:1 --attempts -5", "normal:1 --no-such-option"}) {
        Ran ran = RunBinary(args);
        EXPECT_EQ(ran.code, 2) << args;
        EXPECT_TRUE(ran.out.empty()) << args << ": " << ran.out;
    }
}

}  // namespace
}  // namespace pv::test
