// The profile store on SQLite: one row per key, each write its own durable transaction.
#include <sqlite3.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <unistd.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace pv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " int_value INTEGER,"
    " text_value TEXT)";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM entries ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value,"
    " text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr int kOpenLockWaitMs = 2000;

// SQLite keeps these next to the database; they belong to it and travel with it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class OpenResult { kOk, kCorrupt, kFailed };

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Leaves a reused statement ready for the next call, however the current one ends.
class Use {
public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // The text outlives the step: Use resets the statement before the caller's string can go away.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Declared before the statements so that it closes after they are finalised.
struct Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

class SqliteStore : public Store {
public:
    SqliteStore() = default;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens `path` and checks it thoroughly, so that a damaged file is noticed now and not mid-game.
    OpenResult Open(const std::string& path, std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Failure(rc, "open", why);
        sqlite3_extended_result_codes(db_, 1);
        // Opening may wait a little for another process; later writes never hold up a frame for long.
        sqlite3_busy_timeout(db_, kOpenLockWaitMs);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            why = "the file is read-only";
            return OpenResult::kFailed;
        }

        // Both checks come before anything that writes, so a file moved aside is kept exactly as found.
        if (OpenResult r = CheckIntegrity(why); r != OpenResult::kOk) return r;
        if (OpenResult r = CheckSchema(why); r != OpenResult::kOk) return r;
        // WAL with a full sync on every commit: a write that has returned survives a kill or a power cut.
        // Where WAL is not possible SQLite keeps its rollback journal, equally durable under FULL.
        if (OpenResult r = Exec("PRAGMA journal_mode = WAL", why); r != OpenResult::kOk) return r;
        if (OpenResult r = Exec("PRAGMA synchronous = FULL", why); r != OpenResult::kOk) return r;
        if (OpenResult r = Exec(kSchema, why); r != OpenResult::kOk) return r;

        struct {
            Statement* stmt;
            const char* sql;
        } statements[] = {{&selectAll_, kSelectAll}, {&upsert_, kUpsert}, {&delete_, kDelete}};
        for (auto& s : statements) {
            rc = s.stmt->Prepare(db_, s.sql);
            if (rc != SQLITE_OK) return Failure(rc, "prepare", why);
        }
        std::vector<Entry> all;
        if (!ReadAll(all, why)) return OpenResult::kFailed;
        Adopt(std::move(all));
        sqlite3_busy_timeout(db_, kStoreLockWaitMs);
        return OpenResult::kOk;
    }

    bool WriteChanges(const std::vector<Change>& changes, std::string& why) override {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = Format("begin: {}", sqlite3_errmsg(db_));
            return false;
        }
        for (const Change& c : changes) {
            if (!WriteOne(c)) {
                why = Format("{} '{}': {}", c.value ? "write" : "delete", c.key, sqlite3_errmsg(db_));
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = Format("commit: {}", sqlite3_errmsg(db_));
            // A failed commit may leave the transaction open; nothing of it may reach the disk later.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
#if defined(__EMSCRIPTEN__)
        // In a browser the save folder is an IndexedDB mount that the page writes back (web/index.html).
        EM_ASM({ if (Module.pvFlushSaves) Module.pvFlushSaves(); });
#endif
        return true;
    }

    // Everything the file holds, read once at open; the base class answers reads from it.
    bool ReadAll(std::vector<Entry>& all, std::string& why) {
        Use q(selectAll_);
        int rc;
        while ((rc = sqlite3_step(*q)) == SQLITE_ROW) {
            Entry e;
            e.key = ColumnText(*q, 0);
            e.isInt = ColumnText(*q, 1) == "int";
            if (e.isInt) {
                e.intValue = sqlite3_column_int64(*q, 2);
            } else {
                e.text = ColumnText(*q, 3);
            }
            all.push_back(std::move(e));
        }
        if (rc != SQLITE_DONE) {
            why = Format("read: {}", sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }

private:
    bool WriteOne(const Change& c) {
        if (!c.value) {
            Use q(delete_);
            BindText(*q, 1, c.key);
            return sqlite3_step(*q) == SQLITE_DONE;
        }
        const Entry& e = *c.value;
        Use q(upsert_);
        BindText(*q, 1, c.key);
        if (e.isInt) {
            sqlite3_bind_text(*q, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(*q, 3, e.intValue);
            sqlite3_bind_null(*q, 4);
        } else {
            sqlite3_bind_text(*q, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_null(*q, 3);
            BindText(*q, 4, e.text);
        }
        return sqlite3_step(*q) == SQLITE_DONE;
    }

    OpenResult Failure(int rc, const char* what, std::string& why) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        std::string code = sqlite3_errstr(rc);
        why = message == code ? Format("{}: {}", what, message) : Format("{}: {} ({})", what, message, code);
        return IsCorruption(rc) ? OpenResult::kCorrupt : OpenResult::kFailed;
    }

    OpenResult CheckIntegrity(std::string& why) {
        Statement check;
        int rc = check.Prepare(db_, "PRAGMA integrity_check");
        if (rc != SQLITE_OK) return Failure(rc, "integrity check", why);
        std::string verdict;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            if (verdict.empty()) verdict = ColumnText(check.get(), 0);
        }
        if (rc != SQLITE_DONE) return Failure(rc, "integrity check", why);
        if (verdict != "ok") {
            why = Format("integrity check: {}", verdict);
            return OpenResult::kCorrupt;
        }
        return OpenResult::kOk;
    }

    // A table of our name with other columns: some other program's database, not a profile.
    OpenResult CheckSchema(std::string& why) {
        Statement exists;
        int rc = exists.Prepare(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'entries'");
        if (rc != SQLITE_OK) return Failure(rc, "schema check", why);
        rc = sqlite3_step(exists.get());
        if (rc == SQLITE_DONE) return OpenResult::kOk;
        if (rc != SQLITE_ROW) return Failure(rc, "schema check", why);
        Statement columns;
        rc = columns.Prepare(db_, "SELECT key, kind, int_value, text_value FROM entries LIMIT 0");
        if (rc == SQLITE_OK) return OpenResult::kOk;
        if ((rc & 0xff) != SQLITE_ERROR) return Failure(rc, "schema check", why);
        why = Format("not a profile database: {}", sqlite3_errmsg(db_));
        return OpenResult::kCorrupt;
    }

    OpenResult Exec(const char* sql, std::string& why) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenResult::kOk : Failure(rc, sql, why);
    }

    Connection connection_;
    sqlite3*& db_ = connection_.db;
    Statement selectAll_, upsert_, delete_;
};

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AsideNameTaken(const std::string& aside) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(aside + suffix, ec))) return true;
    }
    return false;
}

// Renames the damaged database (and its journal files) to a name no file has yet; nothing is deleted.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    std::string base = path + ".corrupt-" + UtcTimestamp();
    aside = base;
    for (int n = 2; AsideNameTaken(aside); ++n)
        aside = Format("{}-{}", base, n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = Format("cannot move the damaged profile {} to {}: {}", path, aside, ec.message());
        return false;
    }
    for (const char* suffix : kCompanions) {
        std::string from = path + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            // A journal left behind would be replayed into the fresh database, so stop here.
            error = Format("cannot move {} to {}: {}", from, aside + suffix, ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            error = Format("cannot create the profile folder {}: {}", parent.string(), ec.message());
            return nullptr;
        }
    }

    // SQLite would open a write-protected file for reading only and then refuse every write; say so now.
    std::error_code ec;
    if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0) {
        error = Format("cannot open the profile {}: the file is read-only", path);
        return nullptr;
    }
    std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (access(folder.c_str(), W_OK) != 0) {
        error = Format("cannot open the profile {}: the folder {} is read-only", path, folder);
        return nullptr;
    }

    std::string why;
    auto store = std::make_unique<SqliteStore>();
    OpenResult result = store->Open(path, why);
    if (result == OpenResult::kOk) return store;
    store.reset();
    if (result == OpenResult::kFailed) {
        error = Format("cannot open the profile {}: {}", path, why);
        return nullptr;
    }

    std::string aside;
    if (!MoveAside(path, aside, error)) {
        LogError(Format("profile store: {} is unreadable or corrupt ({}); {}", path, why, error));
        return nullptr;
    }
    LogError(
        Format("profile store: {} is unreadable or corrupt ({}); moved it to {} and started a fresh profile",
               path, why, aside));

    store = std::make_unique<SqliteStore>();
    if (store->Open(path, why) != OpenResult::kOk) {
        error = Format("cannot start a fresh profile at {}: {}", path, why);
        return nullptr;
    }
    return store;
}

}  // namespace pv
