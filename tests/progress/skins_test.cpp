// Gold, skins, previews and the win counters of the profile.
#include <gtest/gtest.h>

#include "level/ui_controller.h"
#include "profile_fixture.h"

namespace pv::test {
namespace {

// Searches the player's own records in skinData, not the built-in list in skins. The pointer goes
// into the vector and is valid only until that vector reallocates. Most callers dereference it at
// once, so the id has to exist.
SkinData* Record(PrefManager& p, const std::string& id) {
    for (auto& r : p.skinData)
        if (r.id == id) return &r;
    return nullptr;
}

// Reads the status from the stored text, so a change made only in memory does not count. None
// means that no record has this id.
ESkinStatus StoredStatus(Store& s, const std::string& id) {
    for (auto& r : nlohmann::json::parse(s.GetString("SkinData")))
        if (r["id"] == id) return static_cast<ESkinStatus>(r["status"].get<int>());
    return ESkinStatus::None;
}

// The two amounts lie on either side of the price: 149 is refused with a toast and costs nothing,
// 150 buys the skin and leaves 0.
TEST(Skins, BuyingNeedsEnoughGold) {
    struct Case {
        int gold;
        bool bought;
        int goldAfter;
        ESkinStatus status;
        size_t toasts;
    } cases[] = {{149, false, 149, ESkinStatus::Lock, 1}, {150, true, 0, ESkinStatus::Unlock, 0}};
    for (const auto& c : cases) {
        ProfileWorld pw;
        // Index 2 is the skin with id "3". The setup runs before the object joins the world, so
        // the price is in place when the profile starts.
        PrefManager* p = pw.Start([](PrefManager& pm) { pm.skins[2].price = 150; });
        p->AddGold(c.gold);
        p->CheckCloseShop();
        EXPECT_TRUE(p->CanShoping) << c.gold;  // skin 2 costs 100
        SkinData* skin = Record(*p, "3");
        EXPECT_EQ(p->BuySkin(*skin), c.bought) << c.gold;
        EXPECT_EQ(p->CurrentGold(), c.goldAfter);
        EXPECT_EQ(Record(*p, "3")->status, c.status);
        EXPECT_EQ(StoredStatus(*pw.store, "3"), c.bought ? ESkinStatus::Unlock : ESkinStatus::Lock);
        EXPECT_EQ(p->toasts.size(), c.toasts);
        p->CheckCloseShop();
        // The verdict flips with the gold left over: 0 buys nothing more, while the refused buyer
        // still has 149 and could afford skin 2 at 100.
        EXPECT_EQ(p->CanShoping, !c.bought) << c.gold;
    }
}

TEST(Skins, AnOwnedSkinIsNotBoughtAgain) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    p->AddGold(1000);
    ASSERT_TRUE(p->BuySkin(*Record(*p, "2")));
    EXPECT_FALSE(p->BuySkin(*Record(*p, "2")));
    // 1000 less one payment of 100; a second charge would leave 800.
    EXPECT_EQ(p->CurrentGold(), 900);
}

TEST(Skins, TheWornSkinIsNotBoughtAgain) {
    // The worn skin of a new profile is free, and one bought and worn later; neither is charged again, and
    // both stay worn.
    for (bool boughtFirst : {false, true}) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        p->AddGold(1000);
        std::string id = boughtFirst ? "3" : "1";
        if (boughtFirst) {
            ASSERT_TRUE(p->BuySkin(*Record(*p, id)));
            // The skin worn so far is set back to owned by hand, so that skin 3 ends up as the
            // only one marked Used.
            Record(*p, "1")->status = ESkinStatus::Unlock;
            ASSERT_TRUE(p->SetUsedSkin(id));
        }
        int gold = p->CurrentGold();
        EXPECT_FALSE(p->BuySkin(*Record(*p, id))) << id;
        EXPECT_EQ(p->CurrentGold(), gold) << id;
        EXPECT_EQ(Record(*p, id)->status, ESkinStatus::Used) << id;
        EXPECT_EQ(StoredStatus(*pw.store, id), ESkinStatus::Used) << id;
        // A hard stop, because CurrentSkin returns null when no skin is worn.
        ASSERT_NE(p->CurrentSkin(), nullptr);
        EXPECT_EQ(p->CurrentSkin()->id, id);
    }
}

TEST(Skins, BuyingThePreviewedSkinEndsThePreview) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    // Skin 3 is on preview with four uses left. The values go straight into the store, without an
    // offer being made first.
    pw.store->SetInt("PreSkin", 3);
    pw.store->SetInt("PreSkinTime", 4);
    EXPECT_FALSE(p->BuySkin(*Record(*p, "3")));  // too little gold: the preview ends all the same
    // The keys are set to 0 rather than deleted; the default of -1 would reveal a missing key.
    EXPECT_EQ(pw.store->GetInt("PreSkin", -1), 0);
    EXPECT_EQ(pw.store->GetInt("PreSkinTime", -1), 0);
}

TEST(Skins, CurrentSkinIsTheBuiltInRecordOfTheWornSkin) {
    ProfileWorld pw;
    PrefManager* p = pw.Start([](PrefManager& pm) { pm.skinDefaultData = 4; });
    ASSERT_NE(p->CurrentSkin(), nullptr);
    EXPECT_EQ(p->CurrentSkin()->id, "4");
    // Compares addresses: the result must be the element of skins itself, not the player's record
    // with the same id.
    EXPECT_EQ(p->CurrentSkin(), &p->skins[3]);
    // No record is marked Used after this, so there is no current skin to return.
    Record(*p, "4")->status = ESkinStatus::Unlock;
    EXPECT_EQ(p->CurrentSkin(), nullptr);
    // SetUsedSkin accepts skin 9 although it was never bought, so ownership is for the caller to
    // check. An id without a record gives false.
    ASSERT_TRUE(p->SetUsedSkin("9"));
    EXPECT_EQ(p->CurrentSkin()->id, "9");
    EXPECT_FALSE(p->SetUsedSkin("99"));
}

TEST(Skins, StoredPicturesAreNeverUsed) {
    ProfileWorld pw;
    pw.Start();
    pw.Quit();
    auto records = nlohmann::json::parse(pw.store->GetString("SkinData"));
    // Record 1 is skin "2". The built-in picture name must win over the stored one when the
    // profile is loaded.
    records[1]["icon"] = "somewhere_else";
    pw.store->SetString("SkinData", records.dump());
    PrefManager* p = pw.Start();
    EXPECT_EQ(Record(*p, "2")->icon, "skin_2");
}

TEST(Skins, ALaterBuildWithMoreSkinsAppendsThemToAnOldProfile) {
    ProfileWorld pw;
    PrefManager* p = pw.Start([](PrefManager& pm) { pm.skins = BuiltInSkins(12); });
    p->AddGold(100);
    ASSERT_TRUE(p->BuySkin(*Record(*p, "2")));
    pw.Quit();
    // This start uses the full list of 14, so skins 13 and 14 are new to the stored profile. They
    // are added as locked, and the bought skin 2 keeps its status.
    p = pw.Start();
    ASSERT_EQ(p->skinData.size(), 14u);
    EXPECT_EQ(Record(*p, "2")->status, ESkinStatus::Unlock);
    EXPECT_EQ(Record(*p, "14")->status, ESkinStatus::Lock);
    EXPECT_EQ(nlohmann::json::parse(pw.store->GetString("SkinData")).size(), 14u);
}

// The level scene's HUD, enough to see the preview offer and the rate popup open.
struct Hud {
    explicit Hud(World& w) {
        Object* o = w.CreateObject("HUD");
        rate = w.CreateObject("RateBox", o);
        preview = w.CreateObject("Preview", o);
        // Both panels start closed, so an active one later means that the profile opened it.
        rate->SetActive(false);
        preview->SetActive(false);
        ui = o->AddComponent<UIController>();
        ui->RateBox = rate;
        ui->previewPanel = preview;
    }
    UIController* ui;
    Object* rate;
    Object* preview;
};

TEST(WinCounters, PreviewOnThe13thAndRateOnThe5thAnd10th) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    Hud hud(pw.world);
    std::vector<int> rateOpenedAt;
    for (int popup = 1; popup <= 13; ++popup) {
        p->CheckWinGame();
        if (hud.rate->activeSelf()) {
            rateOpenedAt.push_back(popup);
            // Closes the popup again; left open after the 5th win, it would be counted at every
            // later one too.
            hud.rate->SetActive(false);
        }
        if (popup < 13) {
            EXPECT_FALSE(hud.preview->activeSelf()) << popup;
        }
    }
    EXPECT_EQ(rateOpenedAt, (std::vector<int>{5, 10}));
    // Two prompts have been used up. In NoRatePromptOnceRated, where none opens, the count is
    // still 3.
    EXPECT_EQ(p->rateTime, 1);
    EXPECT_TRUE(hud.preview->activeSelf());
    // Which skin is offered is left open. It only has to be a locked one, which rules out skin 1,
    // worn from the start.
    EXPECT_GE(PrefManager::skinPreview, 2);
    EXPECT_EQ(Record(*p, std::to_string(PrefManager::skinPreview))->status, ESkinStatus::Lock);
    EXPECT_EQ(PrefManager::timePreview, 5);
    EXPECT_EQ(p->trySkin, 0);
}

TEST(WinCounters, NoRatePromptOnceRated) {
    ProfileWorld pw;
    pw.store->SetString("FirstRate", "done");
    PrefManager* p = pw.Start();
    Hud hud(pw.world);
    // Ten wins pass both points at which an unrated profile would be asked.
    for (int i = 0; i < 10; ++i)
        p->CheckWinGame();
    EXPECT_FALSE(hud.rate->activeSelf());
    EXPECT_EQ(p->rateTime, 3);
}

TEST(WinCounters, NoPreviewWhenEverySkinIsOwned) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    // Changes the records in memory only and then calls GetPreview directly, without playing
    // through 13 wins.
    for (auto& r : p->skinData)
        if (r.status == ESkinStatus::Lock) r.status = ESkinStatus::Unlock;
    p->GetPreview();
    EXPECT_EQ(PrefManager::skinPreview, 0);
}

TEST(WinCounters, AnAcceptedPreviewCountsDownOverTheWinPopups) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    // skinPreview is static and shared by every test in the process, so it is set right before
    // SetPreview uses it.
    PrefManager::skinPreview = 6;
    p->SetPreview();
    std::vector<int> times;
    for (int i = 0; i < 6; ++i) {
        // The time is read before each win is counted: the first reading is the full 5, and the
        // sixth, after five wins, is 0.
        times.push_back(p->SkinPreviewTime());
        p->CheckWinGame();
    }
    EXPECT_EQ(times, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(p->SkinPreview(), 0);
}

}  // namespace
}  // namespace pv::test
