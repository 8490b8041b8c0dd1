// The persistent key-value store of integers and texts that holds the player's profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace pv {

// The player's profile database inside the save folder; the game and the profile tool both use this name.
inline constexpr const char* kProfileFileName = "profile.db";

class Store {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        long long intValue = 0;
        std::string text;
    };

    virtual ~Store() = default;
    virtual bool HasKey(const std::string& key) = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Every key, sorted by key.
    virtual std::vector<Entry> All() = 0;
};

// A store that lives in memory only (tests).
std::unique_ptr<Store> MakeMemoryStore();
// The SQLite store at `path`; an unreadable or corrupt file is moved aside to
// "<name>.corrupt-<UTC timestamp>" (kept for inspection) and a fresh one started. Every write is durable
// when the call returns. The parent folder is created if missing.
// Null only when no database can be created at all, or the file is merely busy or not accessible (it is
// then left untouched); the error says why.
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
