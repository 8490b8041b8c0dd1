// The worker protocol: one request line {"seed": k, "scripts": [...]} in, one result line [[played, won,
// stars, length], ...] out, over a pipe pair per worker.
#include "app/attempt_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>

#include "platform/core/log.h"

namespace pv {

namespace {

// Plays batches of level attempts on forked worker processes, one worker per seed. Run groups the
// jobs by seed, cuts each group into requests and hands them out while fewer than jobs_ seeds are
// busy. It then polls the workers' pipes, writes each answer back by job index and dispatches
// again until nothing is pending. WorkerFor finds or forks the process for a seed, and Retire
// closes its pipes and reaps it. A request that cannot be sent, or whose worker ends early, is
// played in this process instead.
constexpr size_t kBatch = 16;       // scripts per request, so the jobs of one seed spread over time
constexpr size_t kMaxWorkers = 64;  // snapshots kept: the 60 trials and a few more

// A pipe may take only part of a long request, so the loop goes on from where the last write
// stopped. A compact JSON dump holds no raw newline, so the one added here marks the end of the
// message.
bool WriteLine(int fd, const std::string& text) {
    std::string line = text + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Reads one line; false at the end of the stream.
bool ReadLine(int fd, std::string& buffer, std::string& line) {
    for (;;) {
        // The buffer outlives the call: a read may bring bytes past the newline, and they stay for
        // the next line. The caller must therefore keep one buffer per descriptor.
        size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        char chunk[65536];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // An unfinished line left in the buffer at the end of the stream is not reported.
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// Lives in the forked child and keeps one SnapshotAttempts for all its requests, so a later batch
// of the same seed reuses the snapshot. It ends when the pool closes the request pipe, and leaves
// through _exit so that the exit handlers inherited from the parent do not run here.
[[noreturn]] void WorkerMain(const LevelRunOptions& base, double strokeAt, int in, int out) {
    SnapshotAttempts attempts(base, strokeAt);
    std::string buffer, line;
    while (ReadLine(in, buffer, line)) {
        nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        nlohmann::json results = nlohmann::json::array();
        uint64_t seed = request.value("seed", uint64_t{1});
        for (const auto& doc : request.value("scripts", nlohmann::json::array())) {
            Script script;
            std::string error;
            // A script that does not parse still adds its default result, with played false. The
            // pool matches results to scripts by position, so skipping one would shift those after
            // it.
            AttemptResult r;
            if (ParseScript(doc, script, error)) r = attempts.Play(seed, script);
            results.push_back({r.played, r.won, r.stars, r.length});
        }
        if (!WriteLine(out, results.dump())) break;
    }
    ::_exit(0);
}

}  // namespace

AttemptPool::AttemptPool(const LevelRunOptions& base, double strokeAt, int jobs)
    : base_(base), strokeAt_(strokeAt), jobs_(std::max(1, jobs)) {}

AttemptPool::~AttemptPool() {
    while (!workers_.empty())
        Retire(workers_.begin()->first);
}

// Closing the request pipe makes the worker's ReadLine fail, which ends its loop. The wait then
// collects the process so that no zombie remains, and blocks until the worker has gone.
void AttemptPool::Retire(uint64_t seed) {
    auto it = workers_.find(seed);
    if (it == workers_.end()) return;
    ::close(it->second.to);
    ::close(it->second.from);
    int status = 0;
    while (::waitpid(it->second.pid, &status, 0) < 0 && errno == EINTR) {
    }
    workers_.erase(it);
}

// Returns null when a pipe or the fork fails. The pointer refers to a map entry, so it holds until
// that seed is retired.
AttemptPool::Worker* AttemptPool::WorkerFor(uint64_t seed) {
    auto it = workers_.find(seed);
    if (it != workers_.end()) {
        it->second.lastUse = ++uses_;
        return &it->second;
    }
    // At the limit the worker with the smallest lastUse goes, and its snapshot with it; a later
    // request for that seed forks and builds again.
    if (workers_.size() >= kMaxWorkers) {
        auto oldest = std::min_element(workers_.begin(), workers_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        Retire(oldest->first);
    }
    int toWorker[2], fromWorker[2];
    if (::pipe(toWorker) != 0) return nullptr;
    if (::pipe(fromWorker) != 0) {
        ::close(toWorker[0]);
        ::close(toWorker[1]);
        return nullptr;
    }
    // Text still waiting in stdio buffers would be copied into the child and could be printed
    // twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]})
            ::close(fd);
        return nullptr;
    }
    if (pid == 0) {
        // The child inherits the pipe ends of the earlier workers. If it kept their write ends,
        // closing them in the parent would not end those workers' streams, and Retire would wait
        // for ever.
        for (const auto& [s, w] : workers_) {
            ::close(w.to);
            ::close(w.from);
        }
        ::close(toWorker[1]);
        ::close(fromWorker[0]);
        // Does not return, so the child never reaches the parent's bookkeeping below.
        WorkerMain(base_, strokeAt_, toWorker[0], fromWorker[1]);
    }
    ::close(toWorker[0]);
    ::close(fromWorker[1]);
    Worker& w = workers_[seed];
    w.pid = pid;
    w.to = toWorker[1];
    w.from = fromWorker[0];
    w.lastUse = ++uses_;
    return &w;
}

// Blocks until the requests are dealt with. Results are sized up front and filled by index, so the
// order in which workers finish does not matter.
std::vector<AttemptResult> AttemptPool::Run(const std::vector<AttemptJob>& jobs) {
    std::vector<AttemptResult> results(jobs.size());
    played_ += static_cast<long long>(jobs.size());
    struct Request {
        uint64_t seed;
        std::vector<size_t> indices;
    };
    std::map<uint64_t, std::deque<Request>> pending;
    {
        std::map<uint64_t, std::vector<size_t>> bySeed;
        for (size_t i = 0; i < jobs.size(); ++i)
            bySeed[jobs[i].seed].push_back(i);
        // With 40 jobs on one seed the batches cover positions 0 to 15, 16 to 31 and 32 to 39.
        for (auto& [seed, indices] : bySeed)
            for (size_t start = 0; start < indices.size(); start += kBatch) {
                size_t end = std::min(indices.size(), start + kBatch);
                pending[seed].push_back(
                    {seed, std::vector<size_t>(indices.begin() + start, indices.begin() + end)});
            }
    }
    // This process must stay free of worlds (its forks would inherit them), so a fallback plays fresh.
    auto playHere = [&](const Request& r) {
        for (size_t i : r.indices) {
            LevelRunOptions options = base_;
            options.seed = r.seed;
            options.stopAtVerdict = true;
            LevelRunResult run = RunLevel(options, jobs[i].script);
            results[i] = {run.result, run.won, run.stars, static_cast<float>(run.length)};
        }
    };
    std::map<uint64_t, Request> busy;  // by seed: one request at a time per worker
    auto dispatch = [&]() {
        for (auto it = pending.begin(); it != pending.end() && static_cast<int>(busy.size()) < jobs_;) {
            uint64_t seed = it->first;
            // Answers carry no request id, so a seed's next batch waits until the current one has
            // been answered.
            if (busy.count(seed)) {
                ++it;
                continue;
            }
            Request r = std::move(it->second.front());
            it->second.pop_front();
            // A seed with no requests left is erased, because front() above relies on every queue
            // in pending being non-empty. Moving on also gives other seeds a turn before this
            // one's next batch.
            it = it->second.empty() ? pending.erase(it) : std::next(it);
            Worker* w = WorkerFor(seed);
            nlohmann::json request = {{"seed", seed}, {"scripts", nlohmann::json::array()}};
            for (size_t i : r.indices)
                request["scripts"].push_back(jobs[i].script);
            if (!w || !WriteLine(w->to, request.dump())) {
                LogError("solver: no worker for an attempt; playing it here");
                if (w) Retire(seed);
                // Runs at once, holding up the dispatch, and the seed is not marked busy; its next
                // batch tries for a worker again.
                playHere(r);
                continue;
            }
            busy.emplace(seed, std::move(r));
        }
    };
    dispatch();
    while (!busy.empty()) {
        std::vector<pollfd> fds;
        std::vector<uint64_t> seeds;
        for (const auto& [seed, r] : busy) {
            // Entry f of fds and entry f of seeds belong together; the loop below depends on it.
            fds.push_back({workers_[seed].from, POLLIN, 0});
            seeds.push_back(seed);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t f = 0; f < fds.size(); ++f) {
            // A hang-up counts as ready too: ReadLine then sees the end of the stream, and the
            // request is played here instead of staying busy.
            if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            uint64_t seed = seeds[f];
            // Taken out of busy before reading, so the seed is free for the next dispatch whether
            // or not the answer arrives.
            Request r = std::move(busy[seed]);
            busy.erase(seed);
            Worker& w = workers_[seed];
            std::string line;
            if (!ReadLine(w.from, w.buffer, line)) {
                LogError("solver: a worker ended early; playing its attempts here");
                Retire(seed);
                playHere(r);
                continue;
            }
            nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
            // An answer that is not an array, or is too short, leaves the remaining results at
            // their default, with played false.
            for (size_t j = 0; j < r.indices.size() && answer.is_array() && j < answer.size(); ++j) {
                const auto& a = answer[j];
                AttemptResult& out = results[r.indices[j]];
                out.played = a[0].get<bool>();
                out.won = a[1].get<bool>();
                out.stars = a[2].get<int>();
                out.length = a[3].get<float>();
            }
        }
        dispatch();
    }
    return results;
}

}  // namespace pv
