// Many attempts at one level, fast: the level is played once per seed up to just before the stroke, and
// every attempt continues from that snapshot. The snapshot is the process itself: each attempt runs in a
// forked copy of it, so it starts from exactly the state a fresh run would have at that frame. The game's
// singletons are per process, so a process holds one snapshot (one seed) at a time: batch attempts by seed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/level_run.h"

namespace pv {

struct AttemptResult {
    bool played = false;  // false: the attempt could not be run (no world, a fork or pipe failure)
    bool won = false;
    int stars = 0;
    float length = 0;
};

class SnapshotAttempts {
public:
    // `base` names the level and its data; its seed, script and sink are ignored. Snapshots are taken
    // `strokeAt` seconds after the level scene loads.
    SnapshotAttempts(LevelRunOptions base, double strokeAt);
    ~SnapshotAttempts();

    // Plays `script` under `seed` to a certain verdict. A script whose first step comes before the
    // snapshot's time is played from a fresh world instead.
    AttemptResult Play(uint64_t seed, const Script& script);
    int snapshotsBuilt() const { return built_; }

private:
    LevelSession* SnapshotFor(uint64_t seed);
    AttemptResult PlayFresh(uint64_t seed, const Script& script);

    LevelRunOptions base_;
    double strokeAt_;
    uint64_t seed_ = 0;
    std::unique_ptr<LevelSession> snapshot_;
    int built_ = 0;
};

// Earliest time of a script's steps in its first phase (seconds after its anchor); infinity when none.
double FirstStepTime(const Script& script);

}  // namespace pv
