// `pelvoran solve MODE:N`: searches a level for the shortest line that wins robustly, and measures how
// forgiving the level is. It reads the level's scenery and numbers, never its recorded solutions.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pv {

struct SolveOptions {
    std::string level;       // "normal:3"
    double budget = 60;      // seconds of wall time
    long long attempts = 0;  // > 0: the budget is this many played attempts instead of seconds, so a search
                             // does the same work however busy the machine is
    int jobs = 0;            // worker processes; 0: the machine's cores
    uint64_t seed = 1;       // of the search's own random choices
    bool difficulty = false;
    std::string check;  // a --script file to measure instead of searching
    int trials = 30;    // with `check`: how many trials, from `firstTrial`
    int firstTrial = 1;
    std::filesystem::path dataDir;
};

// What the solver knows of a level before it plays it: read from the level file.
struct LevelShape {
    std::vector<Vec2> dogs;  // dog spots
    std::vector<Vec2> hives;
    float maxLength = 20;   // the line's length limit
    float length3Star = 0;  // the level's current thresholds, for the summary
    float length2Star = 0;
};

bool ReadLevelShape(const std::filesystem::path& file, LevelShape& out, std::string& error);

// Exit code: 0 a robust line found (or the difficulty or a script measured), 1 none found, 2 bad input. The
// stroke goes to `out` as a --script document, the summary to `err`.
int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pv
