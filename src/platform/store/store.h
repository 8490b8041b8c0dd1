// The persistent key-value store of integers and texts that holds the player's profile.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace pv {

// The player's profile database inside the save folder; the game and the profile tool both use this name.
inline constexpr const char* kProfileFileName = "profile.db";

// Reads are answered from memory, so they never wait on the disk or on another process's lock. A write
// changes memory at once and is then made durable; when that fails the change stays in memory, is listed
// as unsaved, and is tried again with the next write or Flush. The answer of a write says whether it
// (and everything still unsaved before it) is on disk.
class Store {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        long long intValue = 0;
        std::string text;
    };
    // One change to make durable: a value, or a deleted key when `value` is empty.
    struct Change {
        std::string key;
        std::optional<Entry> value;
    };
    // Told each time a durable write fails, with the keys then unsaved and the reason.
    using FailureListener = std::function<void(const std::vector<std::string>& keys, const std::string& why)>;

    virtual ~Store() = default;

    bool HasKey(const std::string& key) const { return entries_.count(key) != 0; }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    bool SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    // Every key, sorted by key.
    std::vector<Entry> All() const;

    // Writes between BeginBatch and the matching EndBatch become durable together or not at all.
    void BeginBatch() { ++batchDepth_; }
    bool EndBatch();
    // Tries again to write what is unsaved; true when nothing is left unsaved.
    bool Flush();
    bool HasUnsaved() const { return !unsaved_.empty(); }
    std::vector<std::string> UnsavedKeys() const;
    void SetFailureListener(FailureListener l) { onFailure_ = std::move(l); }

protected:
    // Fills the memory copy from what the backend holds (once, when it is opened).
    void Adopt(std::vector<Entry> entries);
    // Makes every change durable in one transaction, or none of them.
    virtual bool WriteChanges(const std::vector<Change>& changes, std::string& why) = 0;

private:
    bool Record(const std::string& key, std::optional<Entry> value);

    std::map<std::string, Entry> entries_;
    // Changes not yet durable, by key; only the last change of a key matters.
    std::map<std::string, std::optional<Entry>> unsaved_;
    int batchDepth_ = 0;
    FailureListener onFailure_;
};

// Keeps a batch open for the life of the scope; the answer of Commit (or of the destructor) is the
// batch's.
class StoreBatch {
public:
    explicit StoreBatch(Store& store) : store_(store) { store_.BeginBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    ~StoreBatch() {
        if (!done_) store_.EndBatch();
    }
    bool Commit() {
        done_ = true;
        return store_.EndBatch();
    }

private:
    Store& store_;
    bool done_ = false;
};

// A store that lives in memory only (tests and tools). `failing` makes every durable write fail with the
// given reason while it is not empty, as a full disk would.
class MemoryStore : public Store {
public:
    void SetFailing(std::string why) { failing_ = std::move(why); }
    int writes() const { return writes_; }

protected:
    bool WriteChanges(const std::vector<Change>& changes, std::string& why) override;

private:
    std::string failing_;
    int writes_ = 0;
};

std::unique_ptr<MemoryStore> MakeMemoryStore();

// How long a write waits for another process's lock before it counts as failed (and is kept for later):
// short enough never to hold up a frame noticeably.
inline constexpr int kStoreLockWaitMs = 20;

// The SQLite store at `path`; an unreadable or corrupt file is moved aside to
// "<name>.corrupt-<UTC timestamp>" (kept for inspection) and a fresh one started. Every write is durable
// when it answers true. The parent folder is created if missing.
// Null when no database can be created at all, when the file or its folder is read-only, or when the
// file is merely busy or not accessible (it is then left untouched); the error says why.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error);

// The world's store, found with world.GetModule<StoreModule>().
class StoreModule : public WorldModule {
public:
    explicit StoreModule(std::unique_ptr<Store> store) : store_(std::move(store)) {}
    Store& store() { return *store_; }

private:
    std::unique_ptr<Store> store_;
};

}  // namespace pv
