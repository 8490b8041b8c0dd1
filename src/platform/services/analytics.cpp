// Analytics on SQLite. The table is append-only: one row per event with its parameters as a JSON object in
// the order they were given and the wall-clock time (UTC, ISO 8601). Losing the last events to a power
// cut is acceptable for analytics, so the database runs in WAL mode without a sync on every insert.
#include "platform/services/analytics.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/log.h"

namespace pv {
namespace {

nlohmann::ordered_json ParamsJson(const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            params[p.name] = *text;
        } else {
            double v = std::get<double>(p.value);
            params[p.name] = std::isfinite(v) ? v : 0.0;
        }
    }
    return params;
}

std::string NowUtc() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return Format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

}  // namespace

AnalyticsClient::AnalyticsClient(EventLog& events, std::filesystem::path dbPath)
    : events_(events), path_(std::move(dbPath)) {}

AnalyticsClient::~AnalyticsClient() {
    if (db_) sqlite3_close(db_);
}

void AnalyticsClient::Echo(EventLog& events, const std::string& name,
                           const std::vector<AnalyticsParameter>& parameters) {
    events.Emit("analytics", {{"name", name}, {"params", ParamsJson(parameters)}});
}

void AnalyticsClient::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void AnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Echo(events_, name, parameters);
    if (path_.empty() || disabled_) return;
    Store(name, ParamsJson(parameters).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool AnalyticsClient::Open() {
    if (db_) return true;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (sqlite3_open_v2(path_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Disable(db_ ? sqlite3_errmsg(db_) : "cannot open");
        return false;
    }
    sqlite3_busy_timeout(db_, 200);
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS events ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " name TEXT NOT NULL,"
        " params TEXT NOT NULL,"
        " time TEXT NOT NULL);";
    char* err = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "schema failed";
        sqlite3_free(err);
        Disable(why);
        return false;
    }
    return true;
}

void AnalyticsClient::Store(const std::string& name, const std::string& paramsJson) {
    if (!Open()) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO events (name, params, time) VALUES (?1, ?2, ?3)", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        LogWarn(Format("analytics: cannot store event {}: {}", name, sqlite3_errmsg(db_)));
        return;
    }
    std::string time = NowUtc();
    sqlite3_bind_text(stmt, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, paramsJson.c_str(), static_cast<int>(paramsJson.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, time.c_str(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
    bool stored = sqlite3_step(stmt) == SQLITE_DONE;
    if (!stored) LogWarn(Format("analytics: cannot store event {}: {}", name, sqlite3_errmsg(db_)));
    sqlite3_finalize(stmt);
    if (stored) Prune();
}

void AnalyticsClient::Prune() {
    // Ids only grow (AUTOINCREMENT), so everything older than the newest kMaxStoredEvents goes; the key
    // range makes this cheap enough for every event.
    sqlite3_int64 newest = sqlite3_last_insert_rowid(db_);
    if (newest <= kMaxStoredEvents) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id <= ?1", -1, &stmt, nullptr) != SQLITE_OK) return;
    sqlite3_bind_int64(stmt, 1, newest - kMaxStoredEvents);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        LogWarn(Format("analytics: cannot prune old events: {}", sqlite3_errmsg(db_)));
    sqlite3_finalize(stmt);
}

void AnalyticsClient::Disable(const std::string& why) {
    // One warning, then the table is left alone for the run: the event log still gets every event.
    LogWarn(Format("analytics: local event table unavailable ({}): {}", path_.string(), why));
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    disabled_ = true;
}

}  // namespace pv
