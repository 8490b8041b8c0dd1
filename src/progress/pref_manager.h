// The player's profile: play mode, selected levels, star lists and unlock rules, settings, scene loading
// behind the loading popup, gold, skins and skin previews. One instance for the run of the app.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/store/store.h"
#include "platform/ui/ui_event.h"

namespace pv {

class Object;

enum class ModePlay { Normal = 0, Hard = 1, Boss = 2, Crocodice = 3 };

// The map (1, 2, ...) that holds a normal level: ten levels a map.
constexpr int MapOfLevel(int level) {
    return (level + 9) / 10;
}

enum class ESkinStatus { None = 0, Used = 1, Unlock = 2, Lock = 3 };

// One skin record. `icon` names the shop picture; records read back from the store never supply it
// (pictures always come from the built-in list).
struct SkinData {
    std::string icon;
    int price = 0;
    ESkinStatus status = ESkinStatus::None;
    std::string id;
    std::string name;

    int Number() const;  // `id` read as an int; 0 when it is not a number
    bool operator==(const SkinData&) const = default;
};

void to_json(nlohmann::json& j, const SkinData& s);
void from_json(const nlohmann::json& j, SkinData& s);

// The level templates of one mode from its folder's files: level n is the file numbered n ("001" ...), a
// hole stays an empty name, and the list is padded to whole groups (maps of ten for normal levels).
// Every problem is logged, naming the folder and the files, and added to `problems` when given.
std::vector<std::string> CheckedLevelSet(const std::vector<std::string>& files, const std::string& folder,
                                         int groupSize, std::vector<std::string>* problems = nullptr);

class PrefManager : public Component, public UiMessageReceiver {
public:
    static PrefManager* pref;

    // --- scene-set fields
    bool hackFullMap = false;
    Ref<Object> noInternetPop;
    std::vector<Ref<Object>> listLoading;
    std::string PlayerData = "player_data";
    std::string VersionApp = "1.0.0";
    std::string PrivacyPolicyLink;
    std::string emailCSKH;
    std::string linkIOSStore;
    std::string packagename;
    Ref<Object> loadingPop;
    Ref<Object> shopPop;
    // Level template names; only their counts matter to the profile.
    std::vector<std::string> Maps;
    std::vector<std::string> HardMaps;
    std::vector<std::string> BossMaps;
    // Folders below the data folder whose sorted level files fill an empty template array at start.
    std::string mapsFolder = "levels/normal";
    std::string hardMapsFolder = "levels/hard";
    std::string bossMapsFolder = "levels/boss";
    Ref<Object> prefLang;    // the object carrying the popups' LanguageManager
    Ref<Object> loadingBar;  // the object carrying the loading bar's Image
    // The built-in skin records in shop order, and the number a new profile wears.
    std::vector<SkinData> skins;
    int skinDefaultData = 1;
    // Data file of the built-in skin records, read when `skins` is not given in the scene.
    std::string skinsFile = "skins.json";
    // The app's opening load of the menu scene (off in tests that build a profile alone).
    bool openMenuOnStart = true;

    // --- run-time state
    bool rateApp = false;
    bool hideUI = false;
    bool lackStar = false;
    int levelRate = 0;
    std::map<int, std::vector<int>> MapStars;
    std::vector<int> HardMapStars;
    std::vector<int> BossMapStars;
    ModePlay CurrentMode = ModePlay::Normal;
    bool BackToLevel = false;
    bool CanShoping = false;
    bool maxLevelHard = false;
    int rateTime = 3;
    int trySkin = 0;
    bool BossAvailable = false;
    std::vector<SkinData> skinData;
    Ref<Object> selectedUseSkin;  // the shop entry (UISkin) last chosen to be worn

    static int skinPreview;
    static int timePreview;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The store in use: the world's StoreModule unless a test set one.
    Store& store();
    void SetStore(Store* s) { storeOverride_ = s; }

    // --- profile (levels and stars)
    int CurrentLevel();
    int CurrentHardLevel();
    int CurrentBossLevel();
    void SetSelectedLevel(int level, ModePlay mode);
    void SetStar(int level, int star, bool set0);
    void SetHardStar(int level, int star);
    void SetBossStar(int level, int star);
    std::vector<int> GetLevelData(int map);
    std::vector<int> GetHardLevelData();
    int CurrentStar() const;
    void UnlockNewMap(int mapIndex);
    void UnlockNewHardMap(int mapIndex);
    void UnlockNewBossMap(int mapIndex);
    void CheckUnlockHardMap();
    void CheckUnlockBossMap();
    void SaveMapStar();
    void SaveHardMapStar();
    void SaveBossMapStar();
    void LoadData();
    void ClearData();
    void DelData();
    void DeleteStar();
    void DeleteHardStar();
    // Passed normal levels: every map below the highest counts 10, plus the won entries of the highest.
    int PassedLevels() const;

    // --- settings (sound and music stored inverted: 0 = on)
    bool Sound();
    bool Music();
    void SetSound(bool on);
    void SetMusic(bool on);
    int CurrentLanguage();
    void SetLanguage(int lang);

    // --- scenes and popups
    Task LoadSlider(int scene, bool opengame, bool openMap, bool maxHard, bool lackstar);
    void OpenGame();
    void CloseLoading();
    void ShowToast(const std::string& message);
    void NoInternet();
    void CheckWinGame();

    // --- gold and skins
    int CurrentGold();
    void AddGold(int gold);
    bool CanBuySkin(int price);
    bool BuySkin(SkinData& skin);
    // Marks the record with `id` as worn; the shop passes its entry's record id and keeps the entry in
    // `selectedUseSkin` when this answers true.
    bool SetUsedSkin(const std::string& id);
    const SkinData* CurrentSkin() const;
    void SaveSkinData();
    void CheckIfCanBuyAnything();
    void OpenShop();
    void CheckCloseShop();
    int SkinPreview();
    int SkinPreviewTime();
    void GetPreview();
    void SetPreview();
    void CheckPreView();

    // The buttons of the persistent popups and of the scenes bound in data.
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override;

    // Toasts shown this run (the phone's toast is posted from here; headless runs keep them for checks).
    std::vector<std::string> toasts;

private:
    void FillFromData();
    void LoadSkinData();
    void AppendNewBuiltInSkins();
    // Reads a stored JSON text; an unreadable one is kept under "<key>.unreadable" and treated as empty.
    std::string ReadStoredJson(const std::string& key, bool (*valid)(const nlohmann::json&),
                               nlohmann::json& out);

    // Told by the store when a write fails: an event line per newly unsaved key, the player once a run.
    void OnSaveFailed(const std::vector<std::string>& keys, const std::string& why);

    Store* storeOverride_ = nullptr;
    std::set<std::string> unsavedReported_;
    bool saveNoticeShown_ = false;
    float retryClock_ = 0;
    float retryAfter_ = 1.0f;
    std::unique_ptr<Store> fallbackStore_;
    bool primary_ = false;
};

}  // namespace pv
