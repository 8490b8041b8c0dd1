// The remote-configuration client: defaults, a fetch from a configured source (a file or an HTTP(S) URL,
// read on a worker thread; in a browser the browser fetches a URL), the last fetch's status, activation
// and typed reads. Every completion is delivered on the main thread.
//
// Settings ("remote"): "source" ("file:/path.json", a plain path, or "http://..." / "https://..."; empty:
// a source with no values; absent: the values the game ships with, services/remote.json in the data),
// "fail" ("error" or "throttled": every fetch fails that way, to exercise the caller's error paths),
// "throttleSeconds" (how long a throttled fetch keeps failing; default 60).
// The source holds one JSON object of key -> text, number or bool.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scheduler.h"

namespace pv {

class EventLog;

enum class FetchStatus { Success, Failure, Pending };
// `Invalid`: no reason (no fetch has failed yet).
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchStatusName(FetchStatus s);
const char* FetchFailureReasonName(FetchFailureReason r);
// "2024-05-01 12:00:00 UTC".
std::string FormatUtcTime(std::chrono::system_clock::time_point t);

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

// How the fetch task itself ended (the status above says what the client made of it).
struct FetchResult {
    bool cancelled = false;
    bool faulted = false;
    std::string error;  // why it faulted
};

enum class ValueSource { Static, Default, Remote };

class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(nlohmann::json value, ValueSource source) : value_(std::move(value)), source_(source) {}

    ValueSource source() const { return source_; }
    // A whole number: an integer, an integral float, or a text that is exactly a decimal integer.
    std::optional<long long> LongValue() const;
    // Texts as they are; numbers and bools in their JSON spelling; nothing: "".
    std::string StringValue() const;

private:
    nlohmann::json value_;
    ValueSource source_ = ValueSource::Static;
};

struct RemoteSettings {
    std::string source;
    std::string fail;  // "", "error", "throttled"
    double throttleSeconds = 60;
    // `shipped` is the source used when the settings name none.
    static RemoteSettings Parse(const nlohmann::json& remote, const std::string& shipped = "");
};

class RemoteConfig {
public:
    RemoteConfig(Scheduler& scheduler, EventLog& events, RemoteSettings settings);

    void SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults, std::function<void()> done);
    // A cache expiry of zero always asks the source; otherwise a fetch younger than the expiry is reused.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done);
    // Makes the last fetched values the active ones; `done(true)` when anything changed.
    void ActivateAsync(std::function<void(bool activated)> done);

    const FetchInfo& info() const { return info_; }
    RemoteValue GetValue(const std::string& key) const;

    // Reads and validates a source's text into key -> value (no threads; used by the worker).
    // Entries that are not kept (nested values, over-long keys or texts) are named in `skipped`.
    static bool ParseValues(const std::string& text, std::map<std::string, nlohmann::json>& out,
                            std::vector<std::string>& skipped, std::string& error);
    // Reads a source (file or URL) into text; false with `error`. Blocking.
    static bool ReadSource(const std::string& source, std::string& text, std::string& error);

private:
    struct Outcome {
        bool ok = false;
        bool throttled = false;
        std::string error;
        std::vector<std::string> skipped;
        std::map<std::string, nlohmann::json> values;
    };
    void Complete(Outcome outcome, const std::function<void(const FetchResult&)>& done);

    Scheduler& scheduler_;
    EventLog& events_;
    RemoteSettings settings_;
    FetchInfo info_;
    int inFlight_ = 0;
    bool haveFetched_ = false;
    std::map<std::string, nlohmann::json> defaults_;
    std::map<std::string, nlohmann::json> fetched_;
    std::map<std::string, nlohmann::json> active_;
#if defined(__EMSCRIPTEN__)
    // Browser fetches answer after the frame that asked; one whose client is gone by then is dropped.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
#endif
};

}  // namespace pv
