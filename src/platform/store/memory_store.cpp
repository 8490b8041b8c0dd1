// The store's memory copy with its unsaved changes, and the backend that keeps nothing on disk.
#include <climits>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace pv {

// Reads come from entries_ alone, while each set or delete goes through Record, which changes that
// map and notes the same change in unsaved_. Flush then hands the whole unsaved set to the
// backend's WriteChanges and forgets it only on success, so a failed change goes out again with
// the next flush. An open batch holds the flush back until its outermost EndBatch.
int Store::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.isInt) return defaultValue;
    // Only an outside edit can put a wider number here; it is not a value this store handed out.
    long long v = it->second.intValue;
    if (v < INT_MIN || v > INT_MAX) return defaultValue;
    return static_cast<int>(v);
}

std::string Store::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.isInt) return defaultValue;
    return it->second.text;
}

bool Store::SetInt(const std::string& key, int value) {
    return Record(key, Entry{key, true, value, {}});
}

bool Store::SetString(const std::string& key, const std::string& value) {
    return Record(key, Entry{key, false, 0, value});
}

bool Store::DeleteKey(const std::string& key) {
    return Record(key, std::nullopt);
}

std::vector<Store::Entry> Store::All() const {
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        all.push_back(entry);
    return all;
}

bool Store::Record(const std::string& key, std::optional<Entry> value) {
    if (value) {
        entries_[key] = *value;
    } else {
        entries_.erase(key);
    }
    // The value is moved only here, after entries_ took its copy. An empty optional stays as a
    // deletion still to be written, so setting and then deleting a key in one batch sends just the
    // deletion.
    unsaved_[key] = std::move(value);
    // Inside a batch true means recorded, not yet durable; EndBatch gives the real answer.
    if (batchDepth_ > 0) return true;
    return Flush();
}

bool Store::EndBatch() {
    // With two nested batches the first EndBatch goes from 2 to 1 and writes nothing. Without an
    // open batch this is a plain Flush.
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0) return true;
    return Flush();
}

bool Store::Flush() {
    if (unsaved_.empty()) return true;
    std::vector<Change> changes;
    changes.reserve(unsaved_.size());
    for (const auto& [key, value] : unsaved_)
        changes.push_back({key, value});
    std::string why;
    if (WriteChanges(changes, why)) {
        unsaved_.clear();
        return true;
    }
    if (onFailure_) {
        onFailure_(UnsavedKeys(), why);
    } else {
        LogError(Format("profile store: {} change(s) not saved: {}", unsaved_.size(), why));
    }
    return false;
}

std::vector<std::string> Store::UnsavedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(unsaved_.size());
    for (const auto& [key, value] : unsaved_)
        keys.push_back(key);
    return keys;
}

void Store::Adopt(std::vector<Entry> entries) {
    entries_.clear();
    for (auto& e : entries) {
        // Copied, not moved, so that the stored entry keeps its own key for All.
        std::string key = e.key;
        entries_.emplace(std::move(key), std::move(e));
    }
}

bool MemoryStore::WriteChanges(const std::vector<Change>&, std::string& why) {
    // Failed attempts count too, and a whole batch counts once.
    ++writes_;
    if (failing_.empty()) return true;
    why = failing_;
    return false;
}

std::unique_ptr<MemoryStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace pv
