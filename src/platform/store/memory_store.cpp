// The in-memory store: the same semantics as the SQLite store, for tests and tools that need no file.
#include <map>

#include "platform/store/store.h"

namespace pv {

namespace {

class MemoryStore : public Store {
public:
    bool HasKey(const std::string& key) override { return entries_.count(key) != 0; }

    int GetInt(const std::string& key, int defaultValue) override {
        auto it = entries_.find(key);
        if (it == entries_.end() || !it->second.isInt) return defaultValue;
        return static_cast<int>(it->second.intValue);
    }

    void SetInt(const std::string& key, int value) override { entries_[key] = Entry{key, true, value, {}}; }

    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.isInt) return defaultValue;
        return it->second.text;
    }

    void SetString(const std::string& key, const std::string& value) override {
        entries_[key] = Entry{key, false, 0, value};
    }

    void DeleteKey(const std::string& key) override { entries_.erase(key); }

    std::vector<Entry> All() override {
        std::vector<Entry> all;
        all.reserve(entries_.size());
        for (const auto& [key, entry] : entries_)
            all.push_back(entry);
        return all;
    }

private:
    // std::string orders bytes as unsigned, like SQLite's BINARY collation, so both stores list alike.
    std::map<std::string, Entry> entries_;
};

}  // namespace

std::unique_ptr<Store> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace pv
