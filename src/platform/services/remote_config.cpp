// Remote configuration. The worker thread only reads the source and parses it into plain values; all of
// the client's state changes on the main thread, in the completion it posts.
#include "platform/services/remote_config.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <cstring>
#else
#include <curl/curl.h>
#endif

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace pv {
namespace {

// Reads key and value pairs from a file or URL and serves them to the game in three layers.
// FetchAsync gathers an Outcome from the cache, a standing throttle, the browser or a worker, and
// Complete stores its values in fetched_. ActivateAsync then copies fetched_ to active_, which
// GetValue consults before defaults_, so fetched values stay invisible to readers until they are
// activated. Each route through FetchAsync raises inFlight_ once and relies on Complete to lower
// it, which keeps the reported status pending while another fetch is under way.
constexpr size_t kMaxSourceBytes = 64 * 1024;
constexpr size_t kMaxKeys = 256;
// This limit and the next count bytes, not characters, because they are compared with
// std::string::size().
constexpr size_t kMaxKeyLength = 128;
constexpr size_t kMaxTextLength = 4096;

// With position 0, rfind can match only at the start, so it never scans the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

#if defined(__EMSCRIPTEN__)
// In a browser a page cannot wait for the network: URL sources are fetched by the browser (FetchUrl) and
// only a blocking read lands here.
bool ReadUrl(const std::string& url, std::string& text, std::string& error) {
    text.clear();
    error = "a blocking read of " + url + " is not possible in a browser";
    return false;
}

using FetchDone = std::function<void(bool ok, std::string text, std::string error)>;

// Both browser callbacks end here, once per fetch, which is what makes it right to delete the
// FetchDone allocated in FetchUrl.
void FinishFetch(emscripten_fetch_t* fetch, bool ok, std::string text, std::string error) {
    // Taken out first, because the fetch object must not be read once it is closed.
    auto* done = static_cast<FetchDone*>(fetch->userData);
    // Closing releases the fetch's buffer; the text and error are already separate strings, so the
    // callback can still use them.
    emscripten_fetch_close(fetch);
    (*done)(ok, std::move(text), std::move(error));
    delete done;
}

// Asks the browser for `url`; `done` runs on the main thread when the answer or the failure is in.
void FetchUrl(const std::string& url, FetchDone done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag the body would not be there in f->data when onsuccess runs.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 10000;
    // The request outlives this call, so the callback goes on the heap; FinishFetch takes it back
    // through userData and deletes it.
    attr.userData = new FetchDone(std::move(done));
    attr.onsuccess = [](emscripten_fetch_t* f) {
        if (f->status < 200 || f->status > 299)
            FinishFetch(f, false, {}, Format("HTTP status {}", f->status));
        else if (f->numBytes > kMaxSourceBytes)
            FinishFetch(f, false, {}, Format("the answer is larger than {} bytes", kMaxSourceBytes));
        else
            FinishFetch(f, true, std::string(f->data, static_cast<size_t>(f->numBytes)), {});
    };
    // A status of 0 means that no HTTP answer arrived at all, so there is no code to report and a
    // general text is used.
    attr.onerror = [](emscripten_fetch_t* f) {
        std::string why = f->status ? Format("HTTP status {}", f->status)
                                    : "the request failed (offline, refused by the server or timed out)";
        FinishFetch(f, false, {}, std::move(why));
    };
    emscripten_fetch(&attr, url.c_str());
}
#else
// Called by curl for each piece of the body. Returning fewer bytes than were offered makes curl
// stop: with 65000 bytes held, a piece of 1000 would make 66000, over the limit of 65536, so 0 is
// returned. A body of exactly 65536 bytes is still accepted.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    if (body->size() + n > kMaxSourceBytes) return 0;  // aborts the transfer
    body->append(data, n);
    return n;
}

bool ReadUrl(const std::string& url, std::string& text, std::string& error) {
    // On the first fetch, not at start: most runs fetch nothing, and the library is opened on first use.
    static std::once_flag curlOnce;
    // Fetches on different workers may arrive here together; call_once makes the others wait until
    // curl's global setup has finished.
    std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "cannot start an HTTP client";
        return false;
    }
    // Zeroed so that an empty first byte later shows that curl left no message. It is a local
    // buffer, so it stays readable after curl_easy_cleanup.
    char message[CURL_ERROR_SIZE] = {};
    text.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own; the one above covers only the address first
    // asked for.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // This runs on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or above fail the transfer; otherwise the body of an error page would
    // go on to the JSON parser.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK) return true;
    // CollectBody refusing a piece comes back as this code, hence the text about the size.
    if (rc == CURLE_WRITE_ERROR)
        error = Format("the answer is larger than {} bytes", kMaxSourceBytes);
    else
        error = message[0] ? message : curl_easy_strerror(rc);
    return false;
}
#endif

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Follows symbolic links, then turns away directories, pipes and devices, on which a size
    // check means nothing and a read could block.
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = "not a readable file: " + path;
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSourceBytes) {
        error = Format("not a file of at most {} bytes: {}", kMaxSourceBytes, path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file passes: inserting nothing sets the fail bit on ss, not on in. Its empty text
    // is then refused by ParseValues as not being a JSON object.
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace

std::string FormatUtcTime(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // gmtime_r writes into the local tm, whereas gmtime shares one static buffer between callers.
    gmtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 4 become 2024-05.
    return Format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
}

const char* FetchStatusName(FetchStatus s) {
    switch (s) {
        case FetchStatus::Success:
            return "success";
        case FetchStatus::Failure:
            return "failure";
        case FetchStatus::Pending:
            return "pending";
    }
    return "?";
}

const char* FetchFailureReasonName(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Invalid:
            return "none";
        case FetchFailureReason::Throttled:
            return "throttled";
        case FetchFailureReason::Error:
            return "error";
    }
    return "?";
}

std::optional<long long> RemoteValue::LongValue() const {
    if (value_.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. One above LLONG_MAX, such as
        // 9223372036854775808, gives no value instead of wrapping to a negative number.
        if (value_.is_number_unsigned() &&
            value_.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
            return std::nullopt;
        return value_.get<long long>();
    }
    if (value_.is_number_float()) {
        double d = value_.get<double>();
        // 3.0 gives 3, while 3.5, infinity and NaN give nothing. The bound lies just under 2^53,
        // about 9.007e15, up to which a double holds each whole number exactly, and it keeps the
        // cast below in range.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (value_.is_string()) {
        const std::string& s = value_.get_ref<const std::string&>();
        long long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be used up: "42" gives 42, but "42 " stops before the space and is
        // refused. "+42" fails too, as from_chars accepts no plus sign, and so does a number too
        // large for long long.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

std::string RemoteValue::StringValue() const {
    if (value_.is_string()) return value_.get<std::string>();
    // A default-constructed RemoteValue holds null, which dump() would spell as "null".
    if (value_.is_null()) return "";
    return value_.dump();
}

// Each field is checked by itself, so one with a wrong type keeps its default and the others still
// apply.
RemoteSettings RemoteSettings::Parse(const nlohmann::json& remote, const std::string& shipped) {
    RemoteSettings s;
    s.source = shipped;
    if (!remote.is_object()) return s;
    if (auto it = remote.find("source"); it != remote.end() && it->is_string())
        s.source = it->get<std::string>();
    if (auto it = remote.find("fail"); it != remote.end() && it->is_string()) {
        std::string fail = it->get<std::string>();
        if (fail == "error" || fail == "throttled" || fail.empty())
            s.fail = fail;
        else
            LogWarn(Format("remote settings: unknown \"fail\" value \"{}\" ignored", fail));
    }
    if (auto it = remote.find("throttleSeconds"); it != remote.end() && it->is_number()) {
        double v = it->get<double>();
        // Anything outside the range leaves the default of 60. The bounds also matter to Complete,
        // which converts the value to clock ticks, where NaN or a huge number would not fit.
        if (std::isfinite(v) && v >= 0 && v <= 86400) s.throttleSeconds = v;
    }
    return s;
}

RemoteConfig::RemoteConfig(Scheduler& scheduler, EventLog& events, RemoteSettings settings)
    : scheduler_(scheduler), events_(events), settings_(std::move(settings)) {}

// Merges into the existing defaults: a key given again is replaced and other keys stay. The
// defaults are in place when this returns; only the callback waits for the scheduler.
void RemoteConfig::SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults,
                                    std::function<void()> done) {
    for (auto& [k, v] : defaults)
        defaults_[k] = std::move(v);
    scheduler_.Post(std::move(done));
}

bool RemoteConfig::ReadSource(const std::string& source, std::string& text, std::string& error) {
    if (StartsWith(source, "http://") || StartsWith(source, "https://")) return ReadUrl(source, text, error);
    std::string path = source;
    if (StartsWith(path, "file://"))
        path = path.substr(7);
    else if (StartsWith(path, "file:"))
        path = path.substr(5);
    else if (auto colon = path.find(':'); colon != std::string::npos && path.find('/') > colon) {
        error = "unsupported source: " + path.substr(0, colon + 1);
        return false;
    }
    if (path.empty()) {
        error = "empty file path";
        return false;
    }
    return ReadFile(path, text, error);
}

bool RemoteConfig::ParseValues(const std::string& text, std::map<std::string, nlohmann::json>& out,
                               std::vector<std::string>& skipped, std::string& error) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that is
    // tested below.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the source is not a JSON object";
        return false;
    }
    // Counts entries before any are skipped, so 257 keys are refused even if some of them would
    // have been dropped.
    if (doc.size() > kMaxKeys) {
        error = Format("the source has more than {} keys", kMaxKeys);
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        bool scalar = value.is_string() || value.is_number() || value.is_boolean();
        bool fits = key.size() <= kMaxKeyLength &&
                    (!value.is_string() || value.get_ref<const std::string&>().size() <= kMaxTextLength);
        // An unusable entry costs only itself; the call still succeeds with whatever remains, even
        // if that is nothing.
        if (key.empty() || !scalar || !fits) {
            // The key may itself be the part that is too long, so it is cut before it reaches the
            // log.
            skipped.push_back(TruncateUtf8(key, kMaxKeyLength));
            continue;
        }
        out[key] = value;
    }
    return true;
}

// The callback does not run inside this call: each route ends in a Complete that the scheduler
// runs later.
void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) {
    auto now = std::chrono::system_clock::now();
    // With an expiry of 3600, a fetch 600 seconds old is answered from fetched_ without touching
    // the source. haveFetched_ is needed because fetchTime starts at the epoch, which a huge
    // expiry would accept as recent.
    if (cacheExpirationSeconds > 0 && haveFetched_ &&
        now - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds)) {
        Outcome cached;
        cached.ok = true;
        cached.values = fetched_;
        ++inFlight_;
        scheduler_.Post([this, cached = std::move(cached), done = std::move(done)]() mutable {
            Complete(std::move(cached), done);
        });
        return;
    }
    // Within the throttle period the call fails without reading the source. The cache is tried
    // first, so values that are recent enough are still served during a throttle.
    if (info_.lastFetchFailureReason == FetchFailureReason::Throttled && now < info_.throttledEndTime) {
        Outcome throttled;
        throttled.throttled = true;
        throttled.error = "throttled";
        ++inFlight_;
        scheduler_.Post([this, throttled = std::move(throttled), done = std::move(done)]() mutable {
            Complete(std::move(throttled), done);
        });
        return;
    }
    ++inFlight_;
    info_.lastFetchStatus = FetchStatus::Pending;
    // The background job works on this copy and leaves the members to the main thread.
    RemoteSettings settings = settings_;
#if defined(__EMSCRIPTEN__)
    // A configured failure skips this branch even for a URL, so it is produced in one place, by
    // the job below.
    bool url = StartsWith(settings.source, "http://") || StartsWith(settings.source, "https://");
    if (settings.fail.empty() && url) {
        // The answer comes between frames; it is completed in the next drain, as a worker's would be.
        FetchUrl(settings.source, [this, life = std::weak_ptr<int>(life_), done = std::move(done)](
                                      bool ok, std::string text, std::string error) mutable {
            // life_ dies with the client, so this test must come before anything that goes through
            // this.
            if (life.expired()) return;
            Outcome o;
            o.error = std::move(error);
            if (ok) o.ok = ParseValues(text, o.values, o.skipped, o.error);
            scheduler_.Post(
                [this, o = std::move(o), done = std::move(done)]() mutable { Complete(std::move(o), done); });
        });
        return;
    }
#endif
    // A configured failure is decided before the source is looked at. An empty source succeeds
    // with no values, and a failed read leaves ok false with the reason already in o.error.
    scheduler_.RunInBackground([this, settings, done = std::move(done)]() -> std::function<void()> {
        Outcome o;
        std::string text;
        if (settings.fail == "error") {
            o.error = "the configured failure";
        } else if (settings.fail == "throttled") {
            o.throttled = true;
            o.error = "throttled";
        } else if (settings.source.empty()) {
            o.ok = true;
        } else if (ReadSource(settings.source, text, o.error)) {
            o.ok = ParseValues(text, o.values, o.skipped, o.error);
        }
        return [this, o = std::move(o), done]() mutable { Complete(std::move(o), done); };
    });
}

void RemoteConfig::Complete(Outcome outcome, const std::function<void(const FetchResult&)>& done) {
    // Lowered first, so the pending test further down counts only the other fetches.
    --inFlight_;
    auto now = std::chrono::system_clock::now();
    for (const auto& key : outcome.skipped)
        LogWarn(Format("remote config: value \"{}\" is not a short text, number or bool; ignored", key));
    FetchResult result;
    if (outcome.ok) {
        // Replaces the whole map, so a key that has left the source disappears. A failed fetch
        // does not touch fetched_, and the earlier values can still be activated.
        fetched_ = std::move(outcome.values);
        haveFetched_ = true;
        info_.fetchTime = now;
        info_.lastFetchStatus = FetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
    } else {
        result.faulted = true;
        result.error = outcome.error;
        info_.lastFetchStatus = FetchStatus::Failure;
        // With 60 seconds, a throttle begun at 12:00:00 ends at 12:01:00 even if another call
        // fails at 12:00:20. A throttled outcome at 12:01:05 starts a new period, up to 12:02:05.
        if (outcome.throttled) {
            // A fetch that is already throttled keeps its end time; a new throttle starts now.
            if (info_.lastFetchFailureReason != FetchFailureReason::Throttled ||
                now >= info_.throttledEndTime)
                info_.throttledEndTime =
                    now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(settings_.throttleSeconds));
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        } else {
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
    }
    // The status describes the latest call: while another fetch is under way it stays pending.
    if (inFlight_ > 0) info_.lastFetchStatus = FetchStatus::Pending;

    // The ordered type keeps fields in the order they are added, so each line begins with the
    // action.
    nlohmann::ordered_json line = {{"action", "fetch"}, {"status", FetchStatusName(info_.lastFetchStatus)}};
    if (!outcome.ok) {
        line["reason"] = FetchFailureReasonName(info_.lastFetchFailureReason);
        line["error"] = result.error;
    }
    if (info_.lastFetchFailureReason == FetchFailureReason::Throttled)
        line["throttledUntil"] = FormatUtcTime(info_.throttledEndTime);
    events_.Emit("remote", line);
    // Comes last, so the callback sees the updated info() and may activate or fetch again at once.
    if (done) done(result);
}

void RemoteConfig::ActivateAsync(std::function<void(bool activated)> done) {
    // Compared before the copy below, which would make the two maps equal. Without a successful
    // fetch nothing changes and the callback gets false.
    bool changed = haveFetched_ && fetched_ != active_;
    // Copied, not moved, because fetched_ still answers later cached fetches.
    if (haveFetched_) active_ = fetched_;
    scheduler_.Post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

// An unknown key gives a null value with source Static, which reads as no number and as an empty
// text.
RemoteValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

}  // namespace pv
