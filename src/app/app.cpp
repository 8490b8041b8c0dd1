// Command line of the game: the windowed game, headless runs and the profile tool.
#include "app/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/profile_tool.h"
#include "app/runner.h"
#include "app/solve.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace pv {

namespace {

// Turns the command line into one of three runs: the save tool, the level solver or the game.
// RunApp declares the options, parses them and sets up logging, then hands over to a subcommand if
// one was given. Only the game's path goes on to check the size and settings, choose a seed and
// set the folders. The reading helpers return false with a message, which RunApp prints before
// returning 2. The default save folder is SDL's, or one under the current directory when SDL has
// none.
std::filesystem::path DefaultSaveDir() {
    char* pref = SDL_GetPrefPath("Pelvoran", "Pelvoran");
    if (!pref) return std::filesystem::current_path() / "pelvoran-save";
    std::filesystem::path dir(pref);
    // SDL allocated this string, so SDL must free it, and only after the path has copied it.
    SDL_free(pref);
    return dir;
}

bool ReadSettings(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open settings file " + path;
        return false;
    }
    // Malformed JSON makes parse throw; the catch turns that into a message naming the file.
    try {
        out = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    // Valid JSON such as a list or a number is refused too. By then out already holds it, so out
    // is only meaningful when the result is true.
    if (!out.is_object()) {
        error = path + ": settings must be a JSON object";
        return false;
    }
    return true;
}

// An empty folder name would quietly mean the player's real save folder; it is refused instead.
CLI::Validator NotEmptyPath() {
    return CLI::Validator(
        [](std::string& value) {
            // For CLI11 an empty result accepts the value, and other text is the error shown.
            return value.empty() ? std::string("an empty path is not a folder") : std::string();
        },
        "FOLDER");
}

// "WxH" with both sides between 64 and 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth field catches trailing text: "443x960" fills three fields and passes, "443x960p"
    // fills four and "443" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
        error = "expected WIDTHxHEIGHT in pixels, e.g. 443x960, not '" + text + "'";
        return false;
    }
    if (w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "each side must be 64 to 8192 pixels, not " + text;
        return false;
    }
    // Written only after the checks, so a refused size leaves the caller's values as they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

int RunApp(int argc, char** argv) {
    CLI::App app{"Pelvoran: draw one line, shield the dog from the bees."};
    app.set_version_flag("--version", "Pelvoran 0.1");

    PlatformConfig config;
    RunOptions options;
    std::string profileDir, settingsPath, dataDir, logFile, logLevel = "info", size;
    // Stands for no seed given. The option accepts no negative numbers, so it can't be mistaken
    // for a user's choice.
    long long seed = -1;

    app.add_flag("--headless", config.headless, "Run without a window, at a fixed 1/60 s frame clock");
    app.add_option("--seed", seed, "Seed of the run's random numbers (headless default 1)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--profile", profileDir, "Folder of the player's save data (default: the platform's)")
        ->check(NotEmptyPath());
    app.add_option("--max-seconds", options.maxSeconds,
                   "Stop after this many seconds of frame clock (exit 0)")
        ->check(CLI::PositiveNumber);
    app.add_option("--script", options.scriptPath, "Input script (JSON) to play")->check(CLI::ExistingFile);
    app.add_option("--until", options.until, "Stop at the first event line of this kind (or kind:name)");
    app.add_option("--start-level", options.startLevel,
                   "Go straight into a level: normal:N, hard:N or boss:N");
    app.add_option("--scene", options.scene, "Start with this scene instead of the first scene");
    app.add_option("--screenshot", config.screenshotPath, "When the run ends, save the last frame as a PNG");
    app.add_option("--size", size, "Window (or headless screen) size in pixels, WxH (default 540x960)");
    app.add_option("--settings", settingsPath, "JSON settings of the stand-in services and devices")
        ->check(CLI::ExistingFile);
    app.add_option("--data", dataDir, "Folder of the game data (default: found next to the program)");
    app.add_option("--log-file", logFile, "Write the debug log to this file instead of stderr");
    app.add_option("--log-level", logLevel, "Debug log level: debug, info, warn, error, off")
        ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));

    auto* profileCmd = app.add_subcommand(
        "profile", "Inspect or edit a player's save: dump | set KEY (--int N | --text S) | delete KEY");
    // Kept apart from the main --profile, so that the folder given after the subcommand can take
    // precedence over one given before it.
    std::string subProfileDir;
    profileCmd->add_option("--profile", subProfileDir, "Folder of the player's save data")
        ->check(NotEmptyPath());
    // Parsing stops at the first argument the subcommand doesn't know, and the rest is kept as it
    // is. In "profile set KEY --int 3" everything from "set" on reaches the tool.
    profileCmd->prefix_command();

    auto* solveCmd = app.add_subcommand(
        "solve", "Search a level for the shortest line that wins robustly; print it as a --script");
    SolveOptions solve;
    std::string solveLogLevel = "off";
    solveCmd->add_option("level", solve.level, "The level: normal:N, hard:N or boss:N")->required();
    solveCmd->add_option("--budget", solve.budget, "Seconds to search (default 60)");
    solveCmd->add_option("--attempts", solve.attempts,
                         "Search for this many played attempts instead of --budget seconds: the same work "
                         "however busy the machine is");
    solveCmd->add_option("--jobs", solve.jobs, "Worker processes (default: the machine's cores)")
        ->check(CLI::PositiveNumber);
    solveCmd->add_option("--seed", solve.seed, "Seed of the search's own choices (default 1)");
    solveCmd->add_flag("--difficulty", solve.difficulty,
                       "Measure how forgiving the level is: the share of sampled strokes that win and which "
                       "naive shapes win");
    solveCmd->add_option("--check", solve.check, "Measure this --script on trials instead of searching")
        ->check(CLI::ExistingFile);
    solveCmd->add_option("--trials", solve.trials, "With --check: how many trials (default 30)")
        ->check(CLI::PositiveNumber);
    solveCmd->add_option("--first-trial", solve.firstTrial, "With --check: the first trial (default 1)")
        ->check(CLI::PositiveNumber);
    // Fills the same variable as the main --data, so the folder can be given before or after the
    // subcommand's name.
    solveCmd->add_option("--data", dataDir, "Folder of the game data (default: found next to the program)");
    solveCmd->add_option("--log-level", solveLogLevel, "Debug log level of the played attempts (default off)")
        ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, version or error text and gives the exit code. Help and version also
        // arrive as exceptions, but with code 0, which is why only other codes become 2 below.
        int code = app.exit(e);
        // The solver's callers (scripts, other tools) read 2 as "bad input", whatever the parser's own code.
        bool solving =
            std::any_of(argv + 1, argv + argc, [](const char* a) { return std::string(a) == "solve"; });
        return solving && code != 0 ? 2 : code;
    }

    SetLogLevel(logLevel);
    if (!logFile.empty()) SetLogFile(logFile);

    // A subcommand tests true when it appeared on the command line.
    if (*profileCmd) {
        std::vector<std::string> profileArgs = profileCmd->remaining();
        // The subcommand's folder comes first, then the main option's, then the default.
        std::string dir = !subProfileDir.empty() ? subProfileDir : profileDir;
        return RunProfileTool(dir.empty() ? DefaultSaveDir() : std::filesystem::path(dir), profileArgs,
                              std::cout, std::cerr);
    }

    if (*solveCmd) {
        // Replaces the level set above, so a --log-level given before "solve" has no effect on the
        // search; its own option decides, and is off by default.
        SetLogLevel(solveLogLevel);
        solve.dataDir = dataDir;
        return RunSolve(solve, std::cout, std::cerr);
    }

    // Without --size the width and height keep the defaults of PlatformConfig.
    if (!size.empty()) {
        std::string error;
        if (!ParseSize(size, config.windowWidth, config.windowHeight, error)) {
            std::cerr << "pelvoran: --size: " << error << "\n";
            return 2;
        }
    }
    if (!settingsPath.empty()) {
        std::string error;
        if (!ReadSettings(settingsPath, config.settings, error)) {
            std::cerr << "pelvoran: " << error << "\n";
            return 2;
        }
    }
    // Any given seed is used, 0 included. Otherwise headless runs take 1, so that they repeat, and
    // windowed runs take the clock, so that they differ.
    config.seed =
        seed >= 0
            ? static_cast<uint64_t>(seed)
            : (config.headless
                   ? 1u
                   : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    config.dataDir = FindDataDir(dataDir);
    LogInfo("game data: " + config.dataDir.string());
    config.saveDir = profileDir.empty() ? DefaultSaveDir() : std::filesystem::path(profileDir);
    // Set before RunGame, so the save folder is already in place when the game starts.
    SetSaveDir(config.saveDir);
    return RunGame(config, options);
}

}  // namespace pv
