// Attempts spread over worker processes. A worker holds the level's snapshot for one seed (the game's
// singletons are per process) and keeps it for the pool's life, so a snapshot is built once per seed; at
// most `jobs` workers play at a time.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/attempts.h"

namespace pv {

struct AttemptJob {
    uint64_t seed = 1;
    nlohmann::json script;  // the --script format
};

class AttemptPool {
public:
    // Workers are forked from this process as seeds come: it must hold no world of its own.
    AttemptPool(const LevelRunOptions& base, double strokeAt, int jobs);
    ~AttemptPool();
    AttemptPool(const AttemptPool&) = delete;
    AttemptPool& operator=(const AttemptPool&) = delete;

    // Results in the order of `jobs`.
    std::vector<AttemptResult> Run(const std::vector<AttemptJob>& jobs);
    int jobs() const { return jobs_; }
    long long played() const { return played_; }

private:
    struct Worker {
        pid_t pid = -1;
        int to = -1;    // requests
        int from = -1;  // results
        uint64_t lastUse = 0;
        std::string buffer;
    };
    Worker* WorkerFor(uint64_t seed);
    void Retire(uint64_t seed);

    LevelRunOptions base_;
    double strokeAt_;
    int jobs_;
    std::map<uint64_t, Worker> workers_;
    uint64_t uses_ = 0;
    long long played_ = 0;
};

}  // namespace pv
