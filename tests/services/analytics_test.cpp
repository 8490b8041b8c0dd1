// Analytics: the local event table, the event-log echo, the ad impression's parameters, and a table
// that cannot be written.
#include <sqlite3.h>

#include <fstream>

#include "platform/core/time_state.h"
#include "platform/services/analytics.h"
#include "services/log_event_manager.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

// Follows an event from LogEventManager to its two destinations, the recorded event log and the
// SQLite table in the save folder. ReadRows opens that table through a separate read-only
// connection and returns Row values in id order, so the tests see what is stored on disk and not
// what the client remembers. The later tests take one destination away or fill the table past its
// limit. An event must still reach the log when the table cannot be used.
struct Row {
    std::string name, params, time;
};

std::vector<Row> ReadRows(const std::filesystem::path& db) {
    std::vector<Row> rows;
    sqlite3* h = nullptr;
    // Read-only mode does not create a missing file, so a table that was never written gives an
    // empty result and not a new database.
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(h);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name, params, time FROM events ORDER BY id", -1, &st, nullptr);
    // The statement is null when preparing failed, for example with no events table; the result is
    // then empty.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) {
            // Copied into a string at once, because SQLite's pointer is valid only until the next
            // step or finalize.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        rows.push_back({text(0), text(1), text(2)});
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

TEST(Analytics, PlainEventsGoToTheTableAndTheEventLog) {
    ServicesWorld s;
    LogEventManager::TrackEvent(*s.world, "PLAY_LEVEL_12");
    LogEventManager::TrackEvent(*s.world, "WIN_LEVEL_12");

    auto lines = s.Lines("analytics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "PLAY_LEVEL_12");
    // An event without parameters carries an empty object, stored in the table as "{}", and not
    // null.
    EXPECT_EQ(lines[0]["params"], json::object());

    auto rows = ReadRows(s.dir / kAnalyticsFileName);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "PLAY_LEVEL_12");
    EXPECT_EQ(rows[1].name, "WIN_LEVEL_12");
    EXPECT_EQ(rows[0].params, "{}");
    // The sample is used for its length alone: 24 characters, with milliseconds and a closing Z.
    EXPECT_EQ(rows[0].time.size(), std::string("2024-01-01T00:00:00.000Z").size()) << rows[0].time;
    EXPECT_EQ(rows[0].time.back(), 'Z');
}

TEST(Analytics, AdImpressionCarriesTheSixParametersInOrder) {
    ServicesWorld s;
    AdInfo info{"unit-in-info", "REWARDED", "SomeNetwork", "", 0.0125};
    // The unit name in the event comes from the AdInfo, so the different id passed here must not
    // turn up in it.
    LogEventManager::OnPaidEvent(*s.world, "unit-passed-but-unused", info);

    auto lines = s.Lines("analytics");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "ad_impression");
    // The event line keeps the parameters' order; so does the stored JSON text.
    std::string expected =
        R"({"ad_platform":")" + std::string(kMediationVendor) +
        R"(","ad_source":"SomeNetwork","ad_unit_name":"unit-in-info","ad_format":"REWARDED",)"
        R"("value":0.0125,"currency":"USD"})";
    auto rows = ReadRows(s.dir / kAnalyticsFileName);
    ASSERT_EQ(rows.size(), 1u);
    // Compared as text, so a change in key order fails here even if the values are right.
    EXPECT_EQ(rows[0].params, expected);
    std::vector<std::string> keys;
    for (auto& [k, v] : s.world->events().recorded().back()["params"].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                              "value", "currency"}));
}

TEST(Analytics, AnUnwritableTableNeverReachesTheGame) {
    // The save folder's analytics file is a folder: the table cannot be opened.
    ServicesWorld s;
    // The folder can take the file's name because the table is not opened before the first event.
    std::filesystem::create_directories(s.dir / kAnalyticsFileName);
    LogEventManager::TrackEvent(*s.world, "A");
    LogEventManager::TrackEvent(*s.world, "B");
    EXPECT_EQ(s.Analytics(), (std::vector<std::string>{"A", "B"}));
    int warnings = 0;
    for (auto& t : s.LogTexts())
        warnings += t.rfind("analytics: local event table unavailable", 0) == 0;
    EXPECT_EQ(warnings, 1);
}

TEST(Analytics, AWorldWithoutServiceClientsStillShowsItsEvents) {
    World w;
    // Recording has to be on before the event is sent, or there would be nothing to read back.
    w.events().SetRecording(true);
    LogEventManager::TrackEvent(w, "BANNER_ADS");
    ASSERT_EQ(w.events().recorded().size(), 1u);
    EXPECT_EQ(w.events().recorded()[0]["kind"], "analytics");
    EXPECT_EQ(w.events().recorded()[0]["name"], "BANNER_ADS");
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

TEST(Analytics, TheLocalTableKeepsOnlyTheNewestEvents) {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelvoran-analytics-prune-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    TimeState time;
    EventLog events(time);
    {
        AnalyticsClient client(events, dir / kAnalyticsFileName);
        // With the "bad" event below, 51 more events are logged than the table keeps. Numbers 0 to
        // 50 are pruned, which leaves PLAY_LEVEL_51 as the oldest row.
        for (long long i = 0; i < kMaxStoredEvents + 50; ++i)
            client.LogEvent("PLAY_LEVEL_" + std::to_string(i));
        // Text from outside with a malformed byte is stored, not thrown.
        client.LogEvent("bad", {{"where", std::string("\xff")}});
    }
    // The client has been destroyed by the end of the block above, so its connection is closed
    // before the file is read and the folder removed.
    auto rows = ReadRows(dir / kAnalyticsFileName);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kMaxStoredEvents));
    EXPECT_EQ(rows.front().name, "PLAY_LEVEL_51");
    EXPECT_EQ(rows.back().name, "bad");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pv::test
