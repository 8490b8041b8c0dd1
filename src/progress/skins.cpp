// The skin, gold and preview side of the player profile.
#include <algorithm>
#include <limits>

#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"

namespace pv {

// Keeps the player's gold, the owned and worn skins and a trial skin, with the store as the
// lasting copy. LoadSkinData builds skinData from the stored records or from the built-in list;
// buying and wearing change that list and write it back whole through SaveSkinData. A trial is
// picked by GetPreview into the two statics below, persisted by SetPreview and counted down by
// CheckPreView, so SetPreview must follow GetPreview for the choice to be stored.
int PrefManager::skinPreview = 0;
int PrefManager::timePreview = 0;

namespace {

// Accepts or rejects the array as a whole, so one bad record discards them all. The status range
// matters because the number becomes an ESkinStatus; a missing name is allowed, a name of another
// type is not.
bool ValidSkinRecords(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    for (auto& r : j) {
        if (!r.is_object() || !r.contains("id") || !r["id"].is_string()) return false;
        if (!r.contains("price") || !r["price"].is_number_integer()) return false;
        if (!r.contains("status") || !r["status"].is_number_integer()) return false;
        int s = r["status"].get<int>();
        if (s < 0 || s > 3) return false;
        if (r.contains("name") && !r["name"].is_string()) return false;
    }
    return true;
}

}  // namespace

int PrefManager::CurrentGold() {
    // A balance below zero can only come from an outside edit; it buys nothing either way.
    return std::max(store().GetInt("Gold", 0), 0);
}

// Also used to spend, with a negative amount. The sum is made in 64 bits so the clamp sees the
// true value: 2147483600 + 100 ends at 2147483647, and 50 - 80 ends at 0.
void PrefManager::AddGold(int gold) {
    // Saturates rather than wrapping: a rich player must never become a poor one.
    long long sum = static_cast<long long>(CurrentGold()) + gold;
    sum = std::clamp<long long>(sum, 0, std::numeric_limits<int>::max());
    store().SetInt("Gold", static_cast<int>(sum));
}

bool PrefManager::CanBuySkin(int price) {
    return CurrentGold() >= price;
}

void PrefManager::LoadSkinData() {
    nlohmann::json records;
    if (ReadStoredJson("SkinData", ValidSkinRecords, records).empty()) {
        // A profile made from scratch with the developer switch owns every skin.
        skinData = skins;
        // Ids are strings while the default is a number, hence the conversion before comparing.
        std::string wanted = std::to_string(skinDefaultData);
        for (auto& r : skinData) {
            if (r.id == wanted)
                r.status = ESkinStatus::Used;
            else if (hackFullMap)
                r.status = ESkinStatus::Unlock;
        }
        return;
    }
    skinData.clear();
    for (auto& r : records) {
        SkinData s = r.get<SkinData>();
        // Pictures always come from the built-in list; a stored one is never used.
        s.icon.clear();
        // A stored id that the built-in list lacks keeps its row, with an empty icon.
        for (auto& b : skins)
            if (b.id == s.id) s.icon = b.icon;
        skinData.push_back(std::move(s));
    }
}

// Compares lengths, not ids: with 10 stored and 12 built-in skins, entries 10 and 11 are appended.
// New built-in skins must therefore go at the end of the list.
void PrefManager::AppendNewBuiltInSkins() {
    if (skinData.size() >= skins.size()) return;
    for (size_t i = skinData.size(); i < skins.size(); ++i)
        skinData.push_back(skins[i]);
    SaveSkinData();
    LoadData();
}

void PrefManager::SaveSkinData() {
    store().SetString("SkinData", nlohmann::json(skinData).dump());
}

bool PrefManager::BuySkin(SkinData& skin) {
    int number = skin.Number();
    if (SkinPreview() == number) {
        store().SetInt("PreSkin", 0);
        store().SetInt("PreSkinTime", 0);
        skinPreview = 0;
        timePreview = 0;
    }
    // Owned means unlocked or worn: a worn skin charged again would also lose its worn mark.
    for (auto& r : skinData)
        if (r.id == skin.id && (r.status == ESkinStatus::Unlock || r.status == ESkinStatus::Used))
            return false;
    if (CurrentGold() < skin.price) {
        ShowToast("没有足够金币购买这个造型!");
        return false;
    }
    // The price and the skin are one change: a kill between them must not take the gold alone.
    StoreBatch batch(store());
    AddGold(-skin.price);
    // The caller's record may be a separate copy, so both it and the row in skinData are marked.
    skin.status = ESkinStatus::Unlock;
    for (auto& r : skinData) {
        if (r.id == skin.id && r.status == ESkinStatus::Lock) {
            r.status = ESkinStatus::Unlock;
            break;
        }
    }
    SaveSkinData();
    batch.Commit();
    return true;
}

bool PrefManager::SetUsedSkin(const std::string& id) {
    for (auto& r : skinData) {
        if (r.id != id) continue;
        r.status = ESkinStatus::Used;
        SaveSkinData();
        return true;
    }
    return false;
}

// Returns the built-in entry, not the stored row, so price and icon are the built-in ones. Null
// when no skin is worn or the worn id is not built in; the pointer lasts only while skins is
// unchanged.
const SkinData* PrefManager::CurrentSkin() const {
    const SkinData* used = nullptr;
    for (auto& r : skinData) {
        if (r.status == ESkinStatus::Used) {
            used = &r;
            break;
        }
    }
    if (!used) return nullptr;
    for (auto& b : skins)
        if (b.id == used->id) return &b;
    return nullptr;
}

void PrefManager::CheckIfCanBuyAnything() {
    // Cleared first so that an earlier true does not survive spending the gold.
    CanShoping = false;
    int gold = CurrentGold();
    for (auto& r : skinData) {
        if (r.status == ESkinStatus::Lock && r.price <= gold) {
            CanShoping = true;
            return;
        }
    }
}

void PrefManager::OpenShop() {
    if (!shopPop) return;
    shopPop->SetActive(true);
    svc::ReloadShop(shopPop.Get());
}

void PrefManager::CheckCloseShop() {
    CheckIfCanBuyAnything();
    if (UIController::uicon) {
        UIController::uicon->ChangeGoldValue();
    } else {
        svc::MenuChangeGoldValue(world());
    }
}

int PrefManager::SkinPreview() {
    return store().GetInt("PreSkin", 0);
}

int PrefManager::SkinPreviewTime() {
    return store().GetInt("PreSkinTime", 0);
}

void PrefManager::GetPreview() {
    std::vector<int> locked;
    for (auto& r : skinData) {
        if (r.status != ESkinStatus::Lock) continue;
        LogError(Format("Skin Lock:{}", r.id));
        locked.push_back(r.Number());
    }
    if (locked.empty()) {
        skinPreview = 0;
        return;
    }
    skinPreview = locked[world().random().Range(0, static_cast<int>(locked.size()))];
    LogError(Format("Skin Pre:{}", skinPreview));
    timePreview = 5;
}

void PrefManager::SetPreview() {
    StoreBatch batch(store());
    store().SetInt("PreSkin", skinPreview);
    store().SetInt("PreSkinTime", 5);
    timePreview = 5;
}

// Each call uses up one step: from 5, five calls leave 4, 3, 2, 1 and 0, and the sixth clears the
// trial skin.
void PrefManager::CheckPreView() {
    if (timePreview <= 0) {
        skinPreview = 0;
        store().SetInt("PreSkin", 0);
    } else {
        timePreview -= 1;
    }
    store().SetInt("PreSkinTime", timePreview);
}

}  // namespace pv
