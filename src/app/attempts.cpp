// Snapshot attempts on POSIX fork: the child plays the attempt and writes its verdict to a pipe.
#include "app/attempts.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace pv {

namespace {

// Plays attempts by stepping one session to strokeAt_ seconds after the GamePlay scene loads, then
// forking the process for each script. The child swaps the script into its copy, plays to the
// verdict and sends the raw AttemptResult through a pipe, while the parent's session stays at the
// snapshot. Scripts that cannot start from there, and failures to build the snapshot or to fork,
// go to PlayFresh, which gives up the snapshot. Only one seed's snapshot is held at a time, so
// changing seeds means building again.
bool WriteAll(int fd, const void* data, size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The stream ending before the full size counts as failure; that is how Play learns that a child
// died without a verdict.
bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

AttemptResult FromRun(const LevelRunResult& run) {
    AttemptResult r;
    r.played = run.result;
    r.won = run.won;
    r.stars = run.stars;
    r.length = static_cast<float>(run.length);
    return r;
}

}  // namespace

// Starting from infinity lets a script with no first-phase step pass the time test in Play and use
// the snapshot.
double FirstStepTime(const Script& script) {
    double first = std::numeric_limits<double>::infinity();
    for (const ScriptStep& s : script.steps)
        if (s.phase == 0) first = std::min(first, s.at);
    return first;
}

SnapshotAttempts::SnapshotAttempts(LevelRunOptions base, double strokeAt)
    : base_(std::move(base)), strokeAt_(strokeAt) {
    base_.sink = nullptr;
    base_.keepLines = false;
    base_.stopAtVerdict = true;
    base_.until = "level_result";
    // With no tail, the session is done as soon as level_result is seen.
    base_.tail = 0;
    base_.eachFrame = nullptr;
}

SnapshotAttempts::~SnapshotAttempts() = default;

LevelSession* SnapshotAttempts::SnapshotFor(uint64_t seed) {
    if (snapshot_ && seed_ == seed) return snapshot_.get();
    // The old session must be gone before the next is built, since both would use the same
    // per-process singletons.
    snapshot_.reset();
    LevelRunOptions options = base_;
    options.seed = seed;
    Script waiting;
    waiting.after = "scene_loaded:GamePlay";
    auto session = std::make_unique<LevelSession>(options, waiting);
    if (!session->Begin()) return nullptr;
    // The anchor is negative until the scene has loaded. With an anchor of 2.0 and strokeAt_ of
    // 0.5, frames run until the clock reaches 2.5; the small term absorbs rounding.
    while (!session->Done() &&
           (session->anchor() < 0 || session->now() + 1e-9 < session->anchor() + strokeAt_))
        session->Frame();
    // A session that ended before the stroke time cannot be continued.
    if (session->Done()) return nullptr;
    ++built_;
    seed_ = seed;
    snapshot_ = std::move(session);
    return snapshot_.get();
}

AttemptResult SnapshotAttempts::PlayFresh(uint64_t seed, const Script& script) {
    // A fresh world would take over the game's singletons from the snapshot's: drop the snapshot first.
    snapshot_.reset();
    LevelRunOptions options = base_;
    options.seed = seed;
    return FromRun(RunLevel(options, script));
}

AttemptResult SnapshotAttempts::Play(uint64_t seed, const Script& script) {
    // The snapshot has already passed these moments: with strokeAt_ at 0.5, a first step at 0.4
    // needs a fresh world, while one at 0.5 can use the snapshot.
    if (script.after != "scene_loaded:GamePlay" || FirstStepTime(script) + 1e-9 < strokeAt_)
        return PlayFresh(seed, script);
    LevelSession* snapshot = SnapshotFor(seed);
    if (!snapshot) return PlayFresh(seed, script);
    int fds[2];
    if (::pipe(fds) != 0) return PlayFresh(seed, script);
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return PlayFresh(seed, script);
    }
    if (child == 0) {
        ::close(fds[0]);
        SetLogEvents(&snapshot->world().events());
        snapshot->ReplaceScript(script);
        while (!snapshot->Done())
            snapshot->Frame();
        AttemptResult r = FromRun(snapshot->result());
        // Raw bytes are enough because both ends are the same program with the same struct layout.
        bool ok = WriteAll(fds[1], &r, sizeof r);
        // The copy dies without tearing its world down: nothing of it outlives the attempt.
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    AttemptResult r;
    // The parent's copy of the write end is closed above; while it stayed open, a dead child would
    // not end this read.
    bool ok = ReadAll(fds[0], &r, sizeof r);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ok) return AttemptResult{};
    return r;
}

}  // namespace pv
