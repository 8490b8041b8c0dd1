// The SQLite store under abuse: a writer killed mid-stream, and damaged files moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

// What SQLite itself says of the file, through a connection of its own.
std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    // Read-only, so that the check itself can neither create the file nor write to it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            static_cast<std::string*>(out)->append(values[0] ? values[0] : "null");
            return 0;
        },
        &verdict, nullptr);
    sqlite3_close(db);
    return verdict;
}

// Formatted rather than concatenated: GCC 12 at -O3 warns falsely on `"r" + std::to_string(...) + ...`.
std::string KeyOf(int round, int i) {
    return Format("r{}-{}", round, i);
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    // Expects a date, a time and an optional counter, as in profile.db.corrupt-20240102T030405Z-2.
    // The whole name must match, so the profile itself and any journal file beside it are not
    // counted.
    static const std::regex name(R"(profile\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    }
    return found;
}

// Forks a writer that stores key i (int for even i, text for odd) and reports each i once the write has
// returned; the parent kills it with SIGKILL after `killAfter` reports, mid-way through its next write.
int KillWriterAfter(const fs::path& file, int round, int killAfter) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    // The store is opened inside the child, because an SQLite connection must not be carried
    // across a fork.
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        auto store = OpenSqliteStore(file.string(), error);
        // Leaves through _exit so that the child does not run the exit handlers and static
        // destructors it inherited from the test program.
        if (!store) _exit(3);
        for (int i = 0;; ++i) {
            std::string key = KeyOf(round, i);
            if (i % 2 == 0) {
                store->SetInt(key, i);
            } else {
                // The letter follows from the index, so the reader can rebuild the expected text:
                // key 27 holds 200 times "b", as 27 % 26 is 1.
                store->SetString(key, std::string(200, static_cast<char>('a' + i % 26)));
            }
            // Sent only after the store call has returned, which makes each number received a
            // promise that its key is stored.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent has to drop its own copy of the write end; otherwise the loop below would never
    // see the end of the pipe once the child is dead.
    close(pipeFds[1]);
    int last = -1, i = 0;
    // Keeps reading after the kill, because reports sent before the child died may still be in the
    // pipe. The result can therefore be higher than killAfter - 1.
    while (read(pipeFds[0], &i, sizeof i) == sizeof i) {
        last = i;
        // Indexes start at 0, so with killAfter 25 the signal is sent on receiving index 24.
        if (i + 1 == killAfter) kill(child, SIGKILL);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Returns -2 if the writer ended in any other way, for example because it could not open the
    // store, and -1 above if there was no pipe. Both are below every index the caller accepts.
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return -2;
    return last;
}

TEST(SqliteStoreDurability, WritesThatReturnedSurviveSigkill) {
    fs::path dir = test::ScratchDir("sigkill");
    fs::path file = dir / kProfileFileName;
    // Several rounds on one file: each writer finds what the last killed one left behind.
    const int kRounds = 3;
    std::vector<int> lastAcked;
    for (int round = 0; round < kRounds; ++round) {
        // The rounds kill after 25, 35 and 45 reports, so at least the indexes 24, 34 and 44 must
        // have been acknowledged. The keys carry the round number and do not overwrite those of
        // earlier rounds.
        int last = KillWriterAfter(file, round, 25 + 10 * round);
        ASSERT_GE(last, 24 + 10 * round) << "round " << round;
        lastAcked.push_back(last);
    }

    // Checked before the store opens the file again, since opening moves a damaged file aside and
    // would put a fresh, intact one in its place.
    EXPECT_EQ(IntegrityOf(file), "ok");
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    for (int round = 0; round < kRounds; ++round) {
        // Stops at the last acknowledged index. The write after it may or may not have finished
        // when the signal arrived, so nothing is expected of that key.
        for (int i = 0; i <= lastAcked[round]; ++i) {
            std::string key = KeyOf(round, i);
            ASSERT_TRUE(store->HasKey(key)) << key;
            if (i % 2 == 0) {
                EXPECT_EQ(store->GetInt(key, -1), i) << key;
            } else {
                EXPECT_EQ(store->GetString(key), std::string(200, static_cast<char>('a' + i % 26))) << key;
            }
        }
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    // Closes the database before its folder is deleted.
    store.reset();
    fs::remove_all(dir);
}

// A real profile database made by the store, with enough rows to span many pages.
std::string ValidDatabaseBytes(const fs::path& scratch) {
    // The file is read after the store's block has ended, so the bytes are those of a closed
    // database. It is then removed, leaving only the profile in the folder. A failure returns an
    // empty string, which the caller's size check catches.
    fs::path file = scratch / "source.db";
    {
        std::string error;
        auto store = OpenSqliteStore(file.string(), error);
        if (!store) return {};
        for (int i = 0; i < 300; ++i)
            store->SetString("key" + std::to_string(i), std::string(300, 'x'));
    }
    std::string bytes = test::ReadBytes(file);
    fs::remove(file);
    return bytes;
}

std::string RandomBytes(size_t n) {
    // The fixed seed gives the same bytes on each run, so a failing case can be repeated. Shorter
    // results are the beginning of longer ones.
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xff);
    return s;
}

// One way to ruin a profile: `make` receives the bytes of a valid database and returns what is
// written in its place, and `name` becomes part of the test's name.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& valid)> make;
};

// The first three were never a database and ignore the valid bytes. The others keep an intact
// beginning, so they cannot be told from a good profile by the first few bytes alone.
const std::vector<Damage> kDamages = {
    {"RandomBytes", [](const std::string&) { return RandomBytes(8192); }},
    {"FewBytes", [](const std::string&) { return RandomBytes(7); }},
    {"TextFile", [](const std::string&) { return std::string("Gold=120\nLevelStar=[3,3,2]\n"); }},
    {"Truncated", [](const std::string& valid) { return valid.substr(0, valid.size() / 3); }},
    {"TruncatedMidFirstPage", [](const std::string& valid) { return valid.substr(0, 1000); }},
    {"GarbledPages",
     [](const std::string& valid) {
         std::string s = valid;
         // Three blocks of 4096 bytes replace offsets 4096 to 16383, so the damage begins only
         // after the first block.
         std::string noise = RandomBytes(3 * 4096);
         s.replace(4096, noise.size(), noise);  // the header page stays intact
         return s;
     }},
};

// Carries only the parameter. The instantiation below runs under the prefix "Kinds/", which keeps
// it apart from the plain tests that use the same suite name.
class SqliteStoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(SqliteStoreDamage, MovedAsideKeptAndAFreshProfileStarted) {
    fs::path dir = test::ScratchDir(std::string("damage-") + GetParam().name);
    std::string valid = ValidDatabaseBytes(dir);
    // More than 65536 bytes guarantee that cutting to a third still leaves several pages and that
    // the garbled range lies inside the file.
    ASSERT_GT(valid.size(), 16u * 4096);
    std::string damaged = GetParam().make(valid);
    fs::path file = dir / kProfileFileName;
    test::WriteBytes(file, damaged);

    fs::path logFile = dir / "log.txt";
    // Set before the store is opened, because the message about the move is written during that
    // call.
    SetLogFile(logFile.string());
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    SetLogFile("");
    ASSERT_TRUE(store) << error;

    std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure to this short message instead of printing both
    // binary files.
    EXPECT_TRUE(test::ReadBytes(aside[0]) == damaged) << "the copy differs from the damaged file";
    std::string log = test::ReadBytes(logFile);
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;

    // The new profile starts empty even where the damaged file still had readable rows; nothing is
    // salvaged from it.
    EXPECT_TRUE(store->All().empty());
    store->SetInt("Gold", 5);
    // Closed first, so that both the integrity check and the reopening see only what reached the
    // file.
    store.reset();
    EXPECT_EQ(IntegrityOf(file), "ok");
    auto reopened = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->GetInt("Gold"), 5);
    // Still one copy: the replacement is accepted as healthy and is not moved aside in its turn.
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    reopened.reset();
    fs::remove_all(dir);
}

// The name is used in the test's name, so each entry of kDamages needs a unique one made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

// The file is a sound SQLite database, but its `entries` table has other columns than the store
// uses. Opening therefore has to look at the table's shape as well as the file's integrity, and it
// keeps the stranger's data in the copy.
TEST(SqliteStoreDamage, ForeignTableOfTheSameNameIsMovedAside) {
    fs::path dir = test::ScratchDir("foreign");
    fs::path file = dir / kProfileFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "CREATE TABLE entries (id INTEGER, blob BLOB); INSERT INTO entries VALUES (1, x'00')",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string original = test::ReadBytes(file);

    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
    std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(test::ReadBytes(aside[0]) == original) << "the copy differs from the original file";
    store.reset();
    fs::remove_all(dir);
}

TEST(SqliteStoreDamage, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::path dir = test::ScratchDir("repeat");
    fs::path file = dir / kProfileFileName;
    // Within one second the timestamped names collide, so the later copies need their counter.
    std::vector<std::string> contents = {"first garbage", "second garbage", "third garbage"};
    for (const std::string& garbage : contents) {
        // The random tail is the same each time; only the words at the front tell the three copies
        // apart.
        std::string bytes = garbage + RandomBytes(600);
        test::WriteBytes(file, bytes);
        std::string error;
        // The store returned is a temporary that is closed at the end of this statement, before
        // the next round overwrites the file.
        ASSERT_TRUE(OpenSqliteStore(file.string(), error)) << error;
    }
    std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), contents.size());
    std::vector<std::string> kept;
    // Twenty bytes are enough for the longest of the three texts, which has 14.
    for (const fs::path& p : aside)
        kept.push_back(test::ReadBytes(p).substr(0, 20));
    // Folder listings come in no fixed order, so each text is looked for among all copies instead
    // of being compared by position.
    for (const std::string& garbage : contents) {
        bool found = false;
        for (const std::string& k : kept)
            found = found || k.rfind(garbage, 0) == 0;
        EXPECT_TRUE(found) << garbage;
    }
    fs::remove_all(dir);
}

TEST(SqliteStoreDamage, HealthyFileIsLeftInPlace) {
    fs::path dir = test::ScratchDir("healthy");
    fs::path file = dir / kProfileFileName;
    std::string error;
    for (int i = 0; i < 3; ++i) {
        auto store = OpenSqliteStore(file.string(), error);
        ASSERT_TRUE(store) << error;
        // A missing key reads as 0, so the three openings store 1, 2 and 3. The final value of 3
        // shows that each opening found the previous one's data and did not start afresh.
        store->SetInt("opens", store->GetInt("opens") + 1);
    }
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("opens"), 3);
    EXPECT_TRUE(AsideFiles(dir).empty());
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pv
