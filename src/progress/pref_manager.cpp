// The player's profile: levels, stars, unlock rules, settings and the scene loader behind the loading popup.
#include "progress/pref_manager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/data_module.h"
#include "platform/device/device_module.h"
#include "platform/store/store.h"
#include "platform/ui/ui_module.h"
#include "progress/notices.h"

namespace pv {

// Keeps the player's progress and settings in a key-value store and steers the scene loads that
// run behind a loading popup. The first instance to wake becomes the shared `pref`: it fills its
// level and skin lists from data files, then reads the stored stars and rebuilds what is absent,
// because the unlock rules depend on how many level templates exist. Winning normal levels opens
// further maps, and the count of passed normal levels in turn opens hard and boss levels in groups
// of five. Star changes are made in memory and written out as JSON text straight afterwards by the
// save methods. When the store reports a failed write, the player is told once and the write is
// tried again from the frame update, on pause and at the end.
PrefManager* PrefManager::pref = nullptr;

namespace {

// These are store keys. Under a changed name an existing profile would look as if it had no stars,
// and the lists would be rebuilt from nothing.
constexpr const char* kLevelStar = "LevelStar";
constexpr const char* kLevelHardStar = "LevelHardStar";
constexpr const char* kLevelBossStar = "LevelBossStar";

// The wait between save attempts starts at the first value and doubles up to the second: 1, 2, 4,
// 8, 16, then 30 seconds. `retryAfter_` starts at the same 1 second in the header.
constexpr float kSaveRetrySeconds = 1.0f;
constexpr float kSaveRetryMaxSeconds = 30.0f;

std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys)
        out += (out.empty() ? "" : ", ") + k;
    return out;
}

// An empty array passes, so a stored "[]" counts as a readable list with no levels open.
bool IsIntArray(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    for (auto& e : j)
        if (!e.is_number_integer()) return false;
    return true;
}

// Nine digits at most keeps the number within an int (999999999 is below 2147483647), so the later
// `std::stoi` on map keys cannot throw. Signs, blanks and the empty string are refused too.
bool IsMapNumber(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool ValidMapStars(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    for (auto& [k, v] : j.items())
        if (!IsMapNumber(k) || !IsIntArray(v)) return false;
    return true;
}

// Runs before the records are converted: `from_json` reads id, price, name and status without
// checking their types again, and a wrong type there would throw. Only `id` is required. An `icon`
// of any type is let through, since `from_json` ignores one that is not a string.
bool ValidSkinList(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    for (auto& r : j) {
        if (!r.is_object()) return false;
        if (!r.contains("id") || !r["id"].is_string()) return false;
        if (r.contains("price") && !r["price"].is_number_integer()) return false;
        if (r.contains("name") && !r["name"].is_string()) return false;
        if (r.contains("status")) {
            if (!r["status"].is_number_integer()) return false;
            int s = r["status"].get<int>();
            if (s < 0 || s > 3) return false;
        }
    }
    return true;
}

// Star counts are 0 to 3 whatever the stored text says; a wider number is an outside edit.
std::vector<int> ReadStars(const nlohmann::json& list) {
    // Reading an unsigned value straight into a signed one could wrap: 18446744073709551615 would
    // turn into -1 and be clamped to 0 stars. Unsigned values of 3 or more therefore keep the
    // preset 3, smaller ones are copied, and negative ones go through the signed branch and end as
    // 0.
    std::vector<int> stars;
    stars.reserve(list.size());
    for (auto& e : list) {
        long long v = 3;
        if (!e.is_number_unsigned()) {
            v = e.get<long long>();
        } else if (e.get<unsigned long long>() < 3) {
            v = static_cast<long long>(e.get<unsigned long long>());
        }
        stars.push_back(static_cast<int>(std::clamp<long long>(v, 0, 3)));
    }
    return stars;
}

std::string WriteIntArray(const std::vector<int>& v) {
    return nlohmann::json(v).dump();
}

}  // namespace

// Places each file at index number - 1, then reports holes, then pads to whole groups. The result
// may hold empty names, so its size is the number of level slots and not of playable levels.
// `groupSize` is a divisor and must be above 0; with 1 no padding ever happens.
std::vector<std::string> CheckedLevelSet(const std::vector<std::string>& files, const std::string& folder,
                                         int groupSize, std::vector<std::string>* problems) {
    std::vector<std::string> found;
    auto problem = [&](std::string text) {
        LogError(Format("level set {}: {}", folder, text));
        if (problems) problems->push_back(std::move(text));
    };
    // Level n is the file numbered n, never the n-th file: a missing file must not renumber the rest.
    std::vector<std::string> byNumber;
    for (const std::string& name : files) {
        // With no slash in the name `rfind` gives npos, and npos + 1 wraps to 0, so the whole name
        // is taken.
        std::string stem = name.substr(name.rfind('/') + 1);
        bool digits = stem.size() >= 3 && stem.size() <= 4 &&
                      std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        int number = digits ? std::stoi(stem) : 0;
        // Catches both a name that is not three or four digits and "000", which would otherwise
        // index slot -1 below.
        if (number < 1) {
            problem(Format("'{}' is not a level number (001, 002, ...); the file is not used", stem));
            continue;
        }
        // Grows only when a higher number turns up, so the files may come in any order; the slots
        // skipped over stay empty and are listed as missing afterwards.
        if (static_cast<int>(byNumber.size()) < number) byNumber.resize(static_cast<size_t>(number));
        if (!byNumber[number - 1].empty()) {
            problem(Format("level {} has two files, {} and {}; the first is used", number,
                           byNumber[number - 1], name));
            continue;
        }
        byNumber[number - 1] = name;
    }
    std::vector<int> missing;
    for (size_t i = 0; i < byNumber.size(); ++i)
        if (byNumber[i].empty()) missing.push_back(static_cast<int>(i) + 1);
    if (!missing.empty()) {
        std::string list;
        for (int n : missing)
            list += (list.empty() ? "" : ", ") + Format("{:03}", n);
        problem(Format("missing level file(s) {}; those levels cannot be played", list));
    }
    // Rounds up to a multiple of the group. 23 slots in groups of ten give (23 + 9) / 10 * 10 =
    // 30, reported as "levels 24 to 30 have"; 29 slots also give 30 and take the singular "level
    // 30 has". An empty list stays at 0.
    size_t whole = (byNumber.size() + groupSize - 1) / groupSize * groupSize;
    if (whole != byNumber.size()) {
        std::string range = whole == byNumber.size() + 1
                                ? Format("level {} has", whole)
                                : Format("levels {} to {} have", byNumber.size() + 1, whole);
        problem(Format("{} levels, but maps hold {} each: {} no file and cannot be played", byNumber.size(),
                       groupSize, range));
        byNumber.resize(whole);
    }
    return byNumber;
}

// ---- skin records

int SkinData::Number() const {
    try {
        size_t used = 0;
        int n = std::stoi(id, &used);
        return used == id.size() ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void to_json(nlohmann::json& j, const SkinData& s) {
    j = nlohmann::ordered_json{{"icon", s.icon},
                               {"price", s.price},
                               {"status", static_cast<int>(s.status)},
                               {"id", s.id},
                               {"name", s.name}};
}

// Resets the record first so that a field absent from the JSON gets its default and not a
// leftover. A missing `id` throws, which is why a list has to pass `ValidSkinList` before it is
// converted.
void from_json(const nlohmann::json& j, SkinData& s) {
    s = SkinData{};
    if (auto it = j.find("icon"); it != j.end() && it->is_string()) s.icon = it->get<std::string>();
    if (auto it = j.find("price"); it != j.end())
        s.price =
            static_cast<int>(std::clamp<long long>(it->get<long long>(), 0, std::numeric_limits<int>::max()));
    if (auto it = j.find("status"); it != j.end()) s.status = static_cast<ESkinStatus>(it->get<int>());
    s.id = j.at("id").get<std::string>();
    if (auto it = j.find("name"); it != j.end()) s.name = it->get<std::string>();
}

// ---- lifecycle

void PrefManager::Fields(FieldVisitor& f) {
    f("hackFullMap", hackFullMap);
    f("noInternetPop", noInternetPop);
    f("listLoading", listLoading);
    f("PlayerData", PlayerData);
    f("VersionApp", VersionApp);
    f("PrivacyPolicyLink", PrivacyPolicyLink);
    f("emailCSKH", emailCSKH);
    f("linkIOSStore", linkIOSStore);
    f("packagename", packagename);
    f("loadingPop", loadingPop);
    f("shopPop", shopPop);
    f("Maps", Maps);
    f("HardMaps", HardMaps);
    f("BossMaps", BossMaps);
    f("mapsFolder", mapsFolder);
    f("hardMapsFolder", hardMapsFolder);
    f("bossMapsFolder", bossMapsFolder);
    f("prefLang", prefLang);
    f("loadingBar", loadingBar);
    f("skins", skins);
    f("skinsFile", skinsFile);
    f("skinDefaultData", skinDefaultData);
    f("openMenuOnStart", openMenuOnStart);
}

void PrefManager::Awake() {
    if (pref && pref->IsAlive() && pref != this) {
        // A second profile (the first scene loaded again) gives way to the one already running. The removal
        // waits for the end of the frame: the object is still being brought to life.
        world().Destroy(gameObject());
        return;
    }
    pref = this;
    // Marks this object as the one that owns the store listener, the retries and the pause
    // handling. A duplicate returns above with this still false, so its other callbacks leave the
    // shared state alone until it is removed.
    primary_ = true;
    // Set before loading, so that a write failing during `LoadData` is already reported.
    store().SetFailureListener(
        [this](const std::vector<std::string>& keys, const std::string& why) { OnSaveFailed(keys, why); });
    // Must come before `LoadData`: `UnlockNewMap` compares with the size of `Maps`, and with an
    // empty list not even map 1 would open for a new profile.
    FillFromData();
    LoadData();
    AppendNewBuiltInSkins();
    if (openMenuOnStart) StartSequence(LoadSlider(0, true, false, false, false));
}

void PrefManager::OnEnable() {
    if (!primary_) return;
    rateTime = 3;
    trySkin = 0;
    world().time().targetFrameRate = 60;
}

void PrefManager::OnDestroy() {
    if (primary_) {
        // The app is ending: one last try for what could not be saved.
        if (store().HasUnsaved() && store().Flush()) LogInfo("profile: the unsaved changes are saved now");
        // The listener captures `this`; left in place, it could be called after this object is
        // gone.
        store().SetFailureListener(nullptr);
    }
    // A duplicate being removed must not clear the pointer to the running profile.
    if (pref == this) pref = nullptr;
}

void PrefManager::Update() {
    if (!primary_ || !store().HasUnsaved()) return;
    // Real time: a paused game still gets its progress onto the disk once the disk takes it again.
    retryClock_ += world().time().unscaledDeltaTime;
    if (retryClock_ < retryAfter_) return;
    retryClock_ = 0;
    if (!store().Flush()) {
        // Each try may wait briefly on a lock; a disk that stays full is asked less and less often.
        retryAfter_ = std::min(retryAfter_ * 2, kSaveRetryMaxSeconds);
        return;
    }
    LogInfo("profile: the changes that could not be saved are saved now");
    // Forgetting the reported keys lets a later failure of the same key raise its event again. The
    // toast stays limited to one a run, as `saveNoticeShown_` is not reset.
    unsavedReported_.clear();
    retryAfter_ = kSaveRetrySeconds;
}

void PrefManager::OnSaveFailed(const std::vector<std::string>& keys, const std::string& why) {
    bool fresh = false;
    for (const std::string& key : keys) {
        // `insert` answers false for a key already reported, so repeated retries of the same
        // unsaved key add no further events or log lines.
        if (!unsavedReported_.insert(key).second) continue;
        fresh = true;
        world().events().Emit("save_failed", {{"key", key}, {"reason", why}});
    }
    if (fresh)
        LogError(Format("profile: cannot save ({}); kept in memory and tried again: {}", why, Join(keys)));
    if (saveNoticeShown_) return;
    saveNoticeShown_ = true;
    ShowToast(std::string(SaveFailedText(CurrentLanguage())));
}

void PrefManager::OnApplicationPause(bool paused) {
    if (!primary_) return;
    // A paused app may be ended without notice: try now what could not be saved.
    if (paused && store().HasUnsaved() && store().Flush()) unsavedReported_.clear();
    world().time().timeScale = paused ? 0.0f : 1.0f;
    svc::PauseAudio(world(), paused);
}

// Fills only what is still empty, so lists given in the scene win over the folders. Without a data
// module everything stays as it is. A skin file that cannot be read, or has the wrong form, is
// logged and leaves `skins` empty.
void PrefManager::FillFromData() {
    auto* data = world().GetModule<DataModule>();
    if (!data) return;
    auto& loader = data->loader();
    // Normal levels are padded to tens because the unlock rules divide the list size by 10; hard
    // and boss levels use a group of 1 and are not padded.
    if (Maps.empty() && !mapsFolder.empty())
        Maps = CheckedLevelSet(loader.ListTemplates(mapsFolder), mapsFolder, 10);
    if (HardMaps.empty() && !hardMapsFolder.empty())
        HardMaps = CheckedLevelSet(loader.ListTemplates(hardMapsFolder), hardMapsFolder, 1);
    if (BossMaps.empty() && !bossMapsFolder.empty())
        BossMaps = CheckedLevelSet(loader.ListTemplates(bossMapsFolder), bossMapsFolder, 1);
    if (skins.empty() && !skinsFile.empty()) {
        std::string error;
        const nlohmann::json* j = loader.Json(skinsFile, error);
        if (!j) {
            LogError(Format("skin list '{}': {}", skinsFile, error));
        } else if (!ValidSkinList(*j)) {
            LogError(Format("skin list '{}' is not a list of skin records", skinsFile));
        } else {
            skins = j->get<std::vector<SkinData>>();
        }
    }
}

// Looks the store up on each call: the override first, then the world's module, then a store in
// memory. That last one is created once and kept, so later calls see the values written earlier
// and the error is logged a single time.
Store& PrefManager::store() {
    if (storeOverride_) return *storeOverride_;
    if (HasWorld())
        if (auto* m = world().GetModule<StoreModule>()) return m->store();
    if (!fallbackStore_) {
        LogError("profile: the world has no store; progress of this run is kept in memory only");
        fallbackStore_ = MakeMemoryStore();
    }
    return *fallbackStore_;
}

// ---- selected levels

int PrefManager::CurrentLevel() {
    return store().HasKey("SelectedLevel") ? store().GetInt("SelectedLevel") : 1;
}

int PrefManager::CurrentHardLevel() {
    return store().HasKey("SelectedHardLevel") ? store().GetInt("SelectedHardLevel") : 1;
}

int PrefManager::CurrentBossLevel() {
    return store().HasKey("SelectedBossLevel") ? store().GetInt("SelectedBossLevel") : 1;
}

void PrefManager::SetSelectedLevel(int level, ModePlay mode) {
    LogInfo(Format("selected level: {}", level));
    switch (mode) {
        case ModePlay::Normal:
            store().SetInt("SelectedLevel", level);
            break;
        case ModePlay::Hard:
            store().SetInt("SelectedHardLevel", level);
            break;
        case ModePlay::Boss:
            store().SetInt("SelectedBossLevel", level);
            break;
        // `Crocodice` has no stored selection, so nothing is written for it.
        default:
            break;
    }
}

// ---- star lists

void PrefManager::SetStar(int level, int star, bool set0) {
    int n = static_cast<int>(Maps.size());
    int key = std::min(MapOfLevel(level), n / 10);
    auto it = MapStars.find(key);
    if (level % 10 != 0) {
        int index = (level % 10) - 1;
        int logged = level;
        // Past the last template the result goes to the last entry of the last map: with 30
        // templates, level 37 would be map 4, is capped to map 3, and its index becomes the size
        // of that list - 1.
        if (level > n) {
            logged = n;
            if (it != MapStars.end()) index = static_cast<int>(it->second.size()) - 1;
        }
        if (it != MapStars.end()) {
            auto& list = it->second;
            // The list holds only opened levels, so an index past its end appends a single entry.
            // With two entries in map 3, level 23 (index 2) becomes the third.
            if (index < 0 || index >= static_cast<int>(list.size())) {
                // An index before the start only happens on an empty list beyond the last template.
                list.push_back(star);
            } else if (!set0 || list[index] < 1) {
                list[index] = star;
            }
        }
        SaveMapStar();
        LogInfo(Format("Save level {} successfully", logged));
        return;
    }
    if (it == MapStars.end()) return;
    auto& list = it->second;
    // Below ten entries this only opens one more level, with 0 stars, and `star` is not used. A
    // result for the tenth level is stored once its entry exists.
    if (list.size() < 10) {
        list.push_back(0);
        SaveMapStar();
        return;
    }
    if (!set0 || list[9] < 1) list[9] = star;
    int sum = 0;
    for (int v : MapStars.begin()->second)
        sum += v;
    if (sum >= 10 * key) UnlockNewMap(key);
    SaveMapStar();
}

// Only an entry still at 0 takes the star, so a later replay neither raises nor lowers it. A level
// outside the opened list changes nothing, though the list is written all the same.
void PrefManager::SetHardStar(int level, int star) {
    if (level >= 1 && static_cast<int>(HardMapStars.size()) >= level && HardMapStars[level - 1] < 1)
        HardMapStars[level - 1] = star;
    SaveHardMapStar();
    LogInfo(Format("Save hard level {} successfully", level));
}

void PrefManager::SetBossStar(int level, int star) {
    if (level >= 1 && static_cast<int>(BossMapStars.size()) >= level && BossMapStars[level - 1] < 1)
        BossMapStars[level - 1] = star;
    SaveBossMapStar();
    LogInfo(Format("Save boss level {} successfully", level));
}

std::vector<int> PrefManager::GetLevelData(int map) {
    auto it = MapStars.find(map);
    if (it == MapStars.end()) {
        LogError(Format("level data of map {} asked, but the map is locked", map));
        return {};
    }
    return it->second;
}

std::vector<int> PrefManager::GetHardLevelData() {
    return HardMapStars;
}

int PrefManager::CurrentStar() const {
    int sum = 0;
    for (auto& [k, list] : MapStars)
        for (int v : list)
            sum += v;
    return sum;
}

// Three maps with {3, 2, 0} in the third give 30 - 10 + 2 = 22. This relies on the maps being
// numbered 1 to n without gaps. With no maps at all the result is -10, so the unlock code asks
// only once at least three maps are open.
int PrefManager::PassedLevels() const {
    int n = static_cast<int>(MapStars.size());
    int p = 10 * n - 10;
    if (auto it = MapStars.find(n); it != MapStars.end())
        for (int v : it->second)
            if (v > 0) ++p;
    return p;
}

// Opens map `mapIndex` + 1, so 0 opens the first. The new list {0} means one level open and not
// yet won. Nothing happens when every full group of ten templates already has its map, or when the
// map is open, so earlier stars are kept.
void PrefManager::UnlockNewMap(int mapIndex) {
    if (static_cast<int>(MapStars.size()) + 1 > static_cast<int>(Maps.size()) / 10) return;
    if (MapStars.count(mapIndex + 1)) return;
    MapStars[mapIndex + 1] = {0};
    SaveMapStar();
}

// Adds up to five unwon levels and stops at 5 * `mapIndex` + 5 entries. From an empty list,
// `mapIndex` 1 gives five entries; calling it next with 2 gives ten.
void PrefManager::UnlockNewHardMap(int mapIndex) {
    for (int i = 0; i < 5; ++i) {
        if (static_cast<int>(HardMapStars.size()) < 5 * mapIndex + 1 + i) {
            HardMapStars.push_back(0);
            SaveHardMapStar();
        }
    }
}

void PrefManager::UnlockNewBossMap(int mapIndex) {
    for (int i = 0; i < 5; ++i) {
        if (static_cast<int>(BossMapStars.size()) < 5 * mapIndex + 1 + i) {
            BossMapStars.push_back(0);
            SaveBossMapStar();
        }
    }
}

// Each 20 passed normal levels are worth five hard levels: 45 passed give 45 / 20 = 2 groups, so
// ten entries. The size check skips groups already there, which makes repeated calls harmless to
// stored stars. With fewer than three maps the list is emptied in memory only.
void PrefManager::CheckUnlockHardMap() {
    if (MapStars.size() < 3) {
        HardMapStars.clear();
        return;
    }
    int p = PassedLevels();
    if (p < 20) return;
    for (int k = 1; k <= p / 20; ++k)
        if (HardMapStars.empty() || static_cast<int>(HardMapStars.size()) / 5 < k) UnlockNewHardMap(k);
}

// Same scheme as for hard levels with a step of 28. With three maps open the count is at least 20,
// so 20 to 27 passed levels open nothing yet, 28 opens five boss levels and 56 opens ten.
void PrefManager::CheckUnlockBossMap() {
    if (MapStars.size() < 3) {
        BossMapStars.clear();
        return;
    }
    int p = PassedLevels();
    if (p < 28) return;
    for (int k = 1; k <= p / 28; ++k)
        if (BossMapStars.empty() || static_cast<int>(BossMapStars.size()) / 5 < k) UnlockNewBossMap(k);
}

void PrefManager::SaveMapStar() {
    // Written in map order with decimal member names, the form every stored profile has.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The ordered object keeps the numeric order of the map; a plain JSON object sorts its names
    // as text and would put "10" before "2".
    for (auto& [k, list] : MapStars)
        j[std::to_string(k)] = list;
    store().SetString(kLevelStar, j.dump());
}

void PrefManager::SaveHardMapStar() {
    store().SetString(kLevelHardStar, WriteIntArray(HardMapStars));
}

void PrefManager::SaveBossMapStar() {
    store().SetString(kLevelBossStar, WriteIntArray(BossMapStars));
}

// Returns the raw text so that callers can tell "nothing stored" (empty) from a stored empty list
// ("[]"). `out` is set only when the text parses and passes `valid`; otherwise it is left alone
// and the caller rebuilds its list.
std::string PrefManager::ReadStoredJson(const std::string& key, bool (*valid)(const nlohmann::json&),
                                        nlohmann::json& out) {
    std::string text = store().GetString(key, "");
    if (text.empty()) return text;
    // The `false` turns parse exceptions off; broken text yields a discarded value instead.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && valid(parsed)) {
        out = std::move(parsed);
        return text;
    }
    // Keep the unreadable text where nothing overwrites it, so the progress can still be recovered, and go
    // on as with no stored progress. A backup already kept from an earlier start is never replaced.
    std::string backup = key + ".unreadable";
    // The loop stops at the first key that is free or already holds this very text. The same
    // broken text met again reuses its backup, while a different one moves on to ".unreadable.2",
    // then ".3".
    for (int i = 2; store().HasKey(backup) && store().GetString(backup, "") != text; ++i)
        backup = key + ".unreadable." + std::to_string(i);
    store().SetString(backup, text);
    LogError(
        Format("profile: the stored '{}' cannot be read ({} characters); kept under '{}' and started anew",
               key, text.size(), backup));
    return "";
}

// The order of the steps matters: hard and boss lists are rebuilt from `PassedLevels`, which needs
// the normal stars in place first.
void PrefManager::LoadData() {
    Store& s = store();
    // What the start writes (a new profile, rebuilt lists, the write-back) goes to disk as one change.
    StoreBatch batch(s);
    // 1. New profile.
    if (!s.HasKey(PlayerData)) {
        s.SetString(PlayerData, VersionApp);
        int y = 1970, m = 1, d = 1;
        if (auto* device = world().GetModule<DeviceModule>()) {
            DeviceDate today = device->Today();
            y = today.year, m = today.month, d = today.day;
        } else {
            std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm tm{};
            localtime_r(&now, &tm);
            y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
        }
        s.SetString("First_Open_Time", Format("{},{},{}", y, m, d));
        ClearData();
    }
    // 2. The boss mode offer.
    if (hackFullMap) {
        BossAvailable = true;
    } else if (s.HasKey("NewMode")) {
        BossAvailable = s.GetString("NewMode", "") == "WITH_MORE_OBJECTS";
    }
    // 3.-4. Normal progress.
    nlohmann::json stars;
    if (!ReadStoredJson(kLevelStar, ValidMapStars, stars).empty()) {
        MapStars.clear();
        for (auto& [k, v] : stars.items())
            MapStars[std::stoi(k)] = ReadStars(v);
    } else {
        MapStars.clear();
        if (hackFullMap) {
            for (int m = 1; m <= static_cast<int>(Maps.size()) / 10; ++m)
                MapStars[m] = std::vector<int>(10, 3);
            AddGold(99999);
        } else {
            // Opens map 1 with its first level, and also saves it.
            UnlockNewMap(0);
        }
    }
    AddGold(0);
    // 5. Hard progress.
    nlohmann::json hard;
    if (!ReadStoredJson(kLevelHardStar, IsIntArray, hard).empty()) {
        HardMapStars = ReadStars(hard);
    } else {
        HardMapStars.clear();
        if (hackFullMap) {
            HardMapStars.assign(HardMaps.size(), 1);
        } else if (MapStars.size() > 2) {
            int p = PassedLevels();
            LogInfo(Format("hard Level:{}:{}", p, p / 20));
            for (int k = 1; k <= p / 20; ++k)
                if (HardMapStars.empty() || static_cast<int>(HardMapStars.size()) / 5 < k)
                    UnlockNewHardMap(k);
        }
    }
    // 6. Boss progress.
    nlohmann::json boss;
    if (!ReadStoredJson(kLevelBossStar, IsIntArray, boss).empty()) {
        BossMapStars = ReadStars(boss);
    } else {
        BossMapStars.clear();
        if (hackFullMap) {
            BossMapStars.assign(BossMaps.size(), 1);
            SaveBossMapStar();
        } else if (MapStars.size() > 2) {
            int p = PassedLevels();
            LogInfo(Format("boss Level:{}:{}", p, p / 28));
            for (int k = 1; k <= p / 28; ++k)
                if (BossMapStars.empty() || static_cast<int>(BossMapStars.size()) / 5 < k)
                    UnlockNewBossMap(k);
        }
    }
    // 7. Skins.
    LoadSkinData();
    // 8. Rating and preview.
    rateApp = s.HasKey("FirstRate");
    skinPreview = s.GetInt("PreSkin", 0);
    timePreview = s.GetInt("PreSkinTime", 0);
    // 9. Write back what was read or rebuilt.
    SaveMapStar();
    SaveHardMapStar();
    SaveSkinData();
    batch.Commit();
    CheckIfCanBuyAnything();
}

void PrefManager::ClearData() {
    MapStars.clear();
    HardMapStars.clear();
}

void PrefManager::DelData() {
    store().DeleteKey(PlayerData);
    store().DeleteKey("FirstRate");
    ClearData();
}

void PrefManager::DeleteStar() {
    MapStars.erase(4);
    MapStars.erase(3);
    SaveMapStar();
}

void PrefManager::DeleteHardStar() {
    HardMapStars.clear();
    BossMapStars.clear();
    SaveHardMapStar();
    SaveBossMapStar();
    // Removing the keys, not just storing "[]", makes the next `LoadData` rebuild both lists from
    // the passed levels; a stored "[]" would be taken as valid progress.
    store().DeleteKey(kLevelHardStar);
    store().DeleteKey(kLevelBossStar);
}

// ---- settings

bool PrefManager::Sound() {
    // The first question stores the default 0, which means on.
    if (!store().HasKey("Sound")) store().SetInt("Sound", 0);
    return store().GetInt("Sound", 0) == 0;
}

bool PrefManager::Music() {
    if (!store().HasKey("Music")) store().SetInt("Music", 0);
    return store().GetInt("Music", 0) == 0;
}

void PrefManager::SetSound(bool on) {
    store().SetInt("Sound", on ? 0 : 1);
}

void PrefManager::SetMusic(bool on) {
    store().SetInt("Music", on ? 0 : 1);
}

int PrefManager::CurrentLanguage() {
    return store().GetInt("Language", 0);
}

void PrefManager::SetLanguage(int lang) {
    store().SetInt("Language", lang);
    if (prefLang) svc::ChangeLanguage(prefLang.Get(), 0);
}

// ---- scenes and popups

Task PrefManager::LoadSlider(int scene, bool opengame, bool openMap, bool maxHard, bool lackstar) {
    lackStar = lackstar;
    maxLevelHard = maxHard;
    if (loadingPop) loadingPop->SetActive(true);
    if (shopPop && shopPop->activeSelf()) shopPop->SetActive(false);
    if (opengame) {
        svc::StopSoundEffects(world());
        for (auto& o : listLoading)
            if (o) o->SetActive(true);
        // The menu's art is made while the loading screen shows, so the menu's first frame only draws.
        PrepareSceneUi(world(), "LoadingScene");
        co_await Wait(0.15);
        auto op = world().LoadSceneAsync("LoadingScene");
        while (!op->isDone) {
            if (loadingBar) svc::SetImageFill(loadingBar.Get(), op->progress);
            co_await Wait(0.1);
        }
        // The loop ends as soon as the load is done, up to 0.1 seconds after the last fill, so the
        // bar is set once more to the final progress.
        if (loadingBar) svc::SetImageFill(loadingBar.Get(), op->progress);
        co_return;
    }
    BackToLevel = openMap;
    std::string target = scene != 0 ? "GamePlay" : "LoadingScene";
    // The banner belongs to the level screen; over the menu it would cover the buttons.
    if (scene == 0) svc::ShowBanner(world(), false);
    for (auto& o : listLoading)
        if (o) o->SetActive(false);
    co_await Wait(0.0015);
    svc::StopSoundEffects(world());
    auto op = world().LoadSceneAsync(target);
    while (!op->isDone)
        co_await NextFrame();
}

void PrefManager::OpenGame() {
    StartSequence(LoadSlider(1, false, false, false, false));
}

void PrefManager::CloseLoading() {
    if (loadingPop) loadingPop->SetActive(false);
}

// The message is kept in `toasts` even when there is no device module to show it.
void PrefManager::ShowToast(const std::string& message) {
    toasts.push_back(message);
    if (auto* device = world().GetModule<DeviceModule>()) device->ShowToast(message);
}

void PrefManager::NoInternet() {
    if (noInternetPop) noInternetPop->SetActive(true);
}

// Answers false for a message it does not handle, which includes "CloseNoInternet" when no such
// popup is set.
bool PrefManager::OnUiMessage(std::string_view method, const nlohmann::json&) {
    if (method == "OpenGame")
        OpenGame();
    else if (method == "CloseLoading")
        CloseLoading();
    else if (method == "OpenShop")
        OpenShop();
    else if (method == "CheckCloseShop")
        CheckCloseShop();
    else if (method == "DelData")
        DelData();
    else if (method == "DeleteStar")
        DeleteStar();
    else if (method == "DeleteHardStar")
        DeleteHardStar();
    else if (method == "CloseNoInternet" && noInternetPop) {
        svc::PlaySound(world(), "Button_Click_Kimu", 1, 1.0f);
        noInternetPop->SetActive(false);
    }
    else
        return false;
    return true;
}

// Without a preview running, twelve calls raise `trySkin` from 0 to 12 and the thirteenth offers a
// skin preview. That call returns early, so it does not count towards the rating and the two
// popups never open in the same call.
void PrefManager::CheckWinGame() {
    if (SkinPreview() >= 2) {
        CheckPreView();
    } else if (trySkin > 11) {
        trySkin = 0;
        GetPreview();
        if (UIController::uicon) UIController::uicon->ShowPreview(skinPreview);
        return;
    } else {
        trySkin += 1;
    }
    if (rateApp || rateTime == 0) return;
    levelRate += 1;
    // Asks on every fifth counted win. As `rateTime` starts at 3, the rating popup comes at counts
    // 5, 10 and 15 and then no more; `rateApp` stops it sooner.
    if (levelRate > 0 && levelRate % 5 == 0) {
        rateTime -= 1;
        if (UIController::uicon) UIController::uicon->OpenRateUp();
    }
}

}  // namespace pv
