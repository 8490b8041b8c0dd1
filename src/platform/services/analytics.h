// The analytics client: named events, with or without parameters, kept in a local SQLite table and
// echoed to the event log. Fire and forget: nothing here ever reports a failure to the caller.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/event_log.h"

struct sqlite3;

namespace pv {

inline constexpr const char* kAnalyticsFileName = "analytics.db";
// The local table keeps only the newest events: it is a buffer for a service, not an archive.
inline constexpr long long kMaxStoredEvents = 1000;

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class AnalyticsClient {
public:
    // `dbPath` empty: events go to the event log only.
    AnalyticsClient(EventLog& events, std::filesystem::path dbPath);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    // Every line goes to the event log as `analytics` {name, params}, also without a client.
    static void Echo(EventLog& events, const std::string& name,
                     const std::vector<AnalyticsParameter>& parameters);

private:
    bool Open();
    void Store(const std::string& name, const std::string& paramsJson);
    // Keeps the local table to the newest kMaxStoredEvents rows.
    void Prune();
    void Disable(const std::string& why);

    EventLog& events_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool disabled_ = false;
};

}  // namespace pv
