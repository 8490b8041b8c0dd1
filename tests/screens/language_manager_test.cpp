// The language manager: its text table and what ChangeLanguage does to each scene's record.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/world.h"
#include "platform/data/loader.h"
#include "platform/store/store.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/language_manager.h"
#include "screens/local_texts.h"
#include "screens/register_screens.h"

namespace pv {
namespace {

// Also guards the table's edges: an index just below or above the valid languages gives an empty
// text.
TEST(LanguageTexts, EveryKeyHasElevenTexts) {
    std::set<std::string_view> names;
    for (int k = 0; k < kTextKeyCount; ++k) {
        auto key = static_cast<TextKey>(k);
        names.insert(TextKeyName(key));
        for (int l = 0; l < kLanguageCount; ++l)
            EXPECT_FALSE(LanguageText(key, l).empty()) << k << " " << l;
        EXPECT_TRUE(LanguageText(key, -1).empty());
        EXPECT_TRUE(LanguageText(key, kLanguageCount).empty());
    }
    // A set drops duplicates, so equal sizes prove that no two keys share a name. The count below
    // rules out a key without one.
    EXPECT_EQ(names.size(), static_cast<size_t>(kTextKeyCount));
    EXPECT_EQ(names.count(""), 0u);
}

// Checks two whole columns, language 0 and language 7, against literal texts. Some entries of
// column 0 are English on purpose, "Setting" and "Music" among them.
TEST(LanguageTexts, ChineseAndIndonesianColumns) {
    struct Row {
        std::string_view key, zh, id;
    };
    // Row order is the order of the TextKey values, because the loop below uses the key's number
    // as the row index. A new key needs its row at the same position.
    const Row rows[] = {
        {"_settingTxt", "Setting", "Pengaturan"},
        {"_musicTxt", "Music", "Musik"},
        {"_soundTxt", "Sound", "Suara"},
        {"_languageTxt", "Language", "Bahasa"},
        {"_hardCheckUnlockTxt", "继续游戏解锁新关卡", "Terus mainkan untuk membuka level baru"},
        {"_playnorTxt", "开始普通模式", "MAINKAN MODE NORMAL"},
        {"_normModeTxt", "普通模式", "MODE\nNORMAL"},
        {"_hardUnlockTxt1", "通过以下关卡后解锁此模式", "Mode ini akan terbuka dalam"},
        {"_hardUnlockTxt2", "继续游戏解锁", "Terus mainkan untuk membuka"},
        {"_completeTxt", "闯关成功!", "Selesai!"},
        {"_doubleColTxt", "收集双倍金币", "Kumpulkan Dobel"},
        {"_col3StarTxt", "收集全部3颗星?", "Kumpulkan 3 bintang?"},
        {"_rateUsTxt", "给我们打分", "TINGKATKAN KAMI"},
        {"_rateTxt", "你喜欢玩这个游戏吗?", "Apakah Anda suka bermain game ini?"},
        {"_confirmTxt", "确认", "Mengonfirmasi"},
        {"_previewTxt", "新造型", "Kustomisasi Baru"},
        {"_preTxt", "喜欢这个新造型吗?", "Apa kamu suka tampilan baru ini?"},
        {"_tryTxt", "试用", "Coba"},
        {"_5lvlTxt", "5关", "untuk 5 level"},
        {"_collectTxt", "收集", "Kumpulkan"},
        {"_skipTxt", "放弃", "Lewati"},
        {"_retryTxt", "重来", "Coba lagi"},
        {"_noTxt", "不,谢谢", "Tidak, terima kasih"},
        {"_customTxt", "更换造型", "Kustomisasi"},
        {"_confTxt", "确认", "Mengonfirmasi"},
        {"_noInternetTxt", "No Internet\nConnection", "Tidak ada koneksi\ninternet"},
        {"_tryAgainTxt", "Please try again.", "Silakan coba lagi"},
    };
    // Must stop the test on a mismatch, since the loop would otherwise read past the end of the
    // rows.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kTextKeyCount));
    for (int k = 0; k < kTextKeyCount; ++k) {
        auto key = static_cast<TextKey>(k);
        const Row& row = rows[k];
        EXPECT_EQ(TextKeyName(key), row.key);
        EXPECT_EQ(LanguageText(key, 0), row.zh) << row.key;
        EXPECT_EQ(LanguageText(key, 7), row.id) << row.key;
    }
}

// Languages 9 and 10 are easily mixed up, so the same three keys are checked in both, each with a
// different text.
TEST(LanguageTexts, TheTwoTraditionalChineseVariants) {
    EXPECT_EQ(LanguageText(TextKey::settingTxt, 9), "設定");
    EXPECT_EQ(LanguageText(TextKey::soundTxt, 9), "音效");
    EXPECT_EQ(LanguageText(TextKey::noInternetTxt, 9), "網路斷線");
    EXPECT_EQ(LanguageText(TextKey::settingTxt, 10), "設置");
    EXPECT_EQ(LanguageText(TextKey::soundTxt, 10), "聲音");
    EXPECT_EQ(LanguageText(TextKey::noInternetTxt, 10), "無網絡\n連接");
}

// Each language has a width and a height position for the bar under the "no" text and for the one
// under the "try" text. Numbers outside the table give no bars at all, which ChangeLanguage relies
// on to leave the bars where they are.
TEST(LanguageTexts, UnderlineBars) {
    struct Case {
        int language;
        float noW, noY, tryW, tryY;
    };
    const Case cases[] = {{0, 300, 10, 160, 5}, {1, 300, 20, 160, 5},     {2, 300, 20, 410, 15},
                          {3, 300, 10, 420, 5}, {4, 300, 20, 300, 5},     {5, 180, 15, 180, 15},
                          {6, 300, 10, 300, 5}, {7, 300, 25, 280, 12.5f}, {8, 300, 5, 350, 10},
                          {9, 300, 5, 350, 10}, {10, 300, 5, 350, 10}};
    for (const auto& c : cases) {
        auto b = UnderlineBarsFor(c.language);
        // The result is optional, so it must be present before the fields are read.
        ASSERT_TRUE(b) << c.language;
        EXPECT_EQ(b->noWidth, c.noW) << c.language;
        EXPECT_EQ(b->noY, c.noY) << c.language;
        EXPECT_EQ(b->tryWidth, c.tryW) << c.language;
        EXPECT_EQ(b->tryY, c.tryY) << c.language;
    }
    EXPECT_FALSE(UnderlineBarsFor(12));
    EXPECT_FALSE(UnderlineBarsFor(-1));
}

// A world with a store and one language manager whose three records are filled with fresh labels.
class ChangeLanguageTest : public testing::Test {
protected:
    ChangeLanguageTest() {
        // The chosen language is read from the store, so the world needs one; a memory store keeps
        // each test's choice to itself.
        store = world.AddModule<StoreModule>(MakeMemoryStore());
        Object* root = world.CreateObject("Lang");
        lm = root->AddComponent<LanguageManager>();
        // Each font is named after its role, which lets the tests compare a label's font with a
        // plain word.
        lm->engFont = "eng";
        lm->otherFont = "other";
        lm->viFont = "vi";
        // Each hands every field of a record to the lambda together with its name, and the field's
        // type picks the Fill overload. A field of a new type will not compile until it has an
        // overload here.
        mainScene::Each(lm->mainScreen, [&](const char* name, auto& v) { Fill(name, v); });
        gameplayScene::Each(lm->playScreen, [&](const char* name, auto& v) { Fill(name, v); });
        prefScene::Each(lm->prefScreen, [&](const char* name, auto& v) { Fill(name, v); });
    }

    // Creates a label below the manager's object. "authored" is neither a font nor a text that
    // ChangeLanguage writes, so finding it later proves that the label was left alone.
    Label* NewLabel(const std::string& name) {
        Object* o = world.CreateObject(name, lm->gameObject());
        o->AddComponent<RectTransform>();
        auto* label = o->AddComponent<Label>();
        label->text = "authored";
        label->font = "authored";
        return label;
    }
    void Fill(const char* name, Ref<Label>& v) { v = NewLabel(name); }
    // Lists get three labels, enough to show that every entry is handled and not just the first.
    void Fill(const char* name, std::vector<Ref<Label>>& v) {
        v = {NewLabel(std::string(name) + "0"), NewLabel(std::string(name) + "1"),
             NewLabel(std::string(name) + "2")};
    }
    void Fill(const char* name, Ref<RectTransform>& v) {
        Object* o = world.CreateObject(name, lm->gameObject());
        v = o->AddComponent<RectTransform>();
        // ChangeLanguage places a bar at (0, y, 0). Starting from 7 on all axes makes each written
        // coordinate visible, and an untouched bar too.
        o->transform().SetLocalPosition({7, 7, 7});
    }

    // Every label of one record with the text key it should show (none for `_levelHardTxt`).
    std::vector<std::pair<Label*, std::optional<TextKey>>> LabelsOf(int scene) {
        // The pairs are written out by hand, independently of Each. A label added to a record is
        // filled by the constructor but stays unchecked until it is listed here.
        std::vector<std::pair<Label*, std::optional<TextKey>>> out;
        // Stores the bare pointer, which is null for an emptied reference. The callers dereference
        // without a check, so they use this only while all labels exist.
        auto add = [&](Ref<Label>& l, std::optional<TextKey> k) { out.emplace_back(l.Get(), k); };
        if (scene == 0) {
            auto& r = lm->prefScreen;
            add(r._customTxt, TextKey::customTxt);
            add(r._confTxt, TextKey::confTxt);
            add(r._noInternetTxt, TextKey::noInternetTxt);
            add(r._tryAgainTxt, TextKey::tryAgainTxt);
        } else if (scene == 1) {
            auto& r = lm->mainScreen;
            add(r._settingTxt, TextKey::settingTxt);
            add(r._musicTxt, TextKey::musicTxt);
            add(r._soundTxt, TextKey::soundTxt);
            add(r._languageTxt, TextKey::languageTxt);
            add(r._hardCheckUnlockTxt, TextKey::hardCheckUnlockTxt);
            add(r._playnorTxt, TextKey::playnorTxt);
            add(r._normModeTxt, TextKey::normModeTxt);
            add(r._hardUnlockTxt1, TextKey::hardUnlockTxt1);
            add(r._hardUnlockTxt2, TextKey::hardUnlockTxt2);
            // No key: this label takes the language's font, but its text must stay as authored.
            add(r._levelHardTxt, std::nullopt);
        } else {
            auto& r = lm->playScreen;
            add(r._completeTxt, TextKey::completeTxt);
            add(r._doubleColTxt, TextKey::doubleColTxt);
            add(r._col3StarTxt, TextKey::col3StarTxt);
            add(r._rateUsTxt, TextKey::rateUsTxt);
            add(r._rateTxt, TextKey::rateTxt);
            add(r._confirmTxt, TextKey::confirmTxt);
            add(r._previewTxt, TextKey::previewTxt);
            add(r._preTxt, TextKey::preTxt);
            add(r._tryTxt, TextKey::tryTxt);
            // The enumerator spells out the number because a C++ identifier cannot start with a
            // digit; the table still names the key "_5lvlTxt".
            add(r._5lvlTxt, TextKey::fiveLvlTxt);
            for (auto& l : r._collectTxt)
                add(l, TextKey::collectTxt);
            for (auto& l : r._skipTxt)
                add(l, TextKey::skipTxt);
            add(r._retryTxt, TextKey::retryTxt);
            add(r._noTxt, TextKey::noTxt);
        }
        return out;
    }

    // Checks text and font of every label of the record. The underline bars are not labels and
    // need checks of their own.
    void ExpectUntouched(int scene) {
        for (auto [label, key] : LabelsOf(scene)) {
            EXPECT_EQ(label->text, "authored") << label->gameObject()->name;
            EXPECT_EQ(label->font, "authored") << label->gameObject()->name;
        }
    }

    // Only writes the stored choice. Nothing on screen changes until ChangeLanguage is called,
    // which reads this value.
    void SetLanguage(int language) { store->store().SetInt("Language", language); }

    World world;
    StoreModule* store = nullptr;
    LanguageManager* lm = nullptr;
};

// Goes through every language and scene and checks both sides: the chosen record is translated,
// and the two others stay as they were.
TEST_F(ChangeLanguageTest, EachSceneGetsItsTextsAndFontOnly) {
    // Indexed by language number: 1 uses the Vietnamese font, 5, 9 and 10 the other font, and the
    // rest the English one.
    const char* fontOf[kLanguageCount] = {"eng", "vi",  "eng", "eng",   "eng",   "other",
                                          "eng", "eng", "eng", "other", "other", "eng"};
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        for (int scene = 0; scene < 3; ++scene) {
            SCOPED_TRACE(testing::Message() << "language " << language << " scene " << scene);
            // Puts all three records back, since the previous round left its texts and fonts in
            // one of them and ExpectUntouched would trip over those.
            for (int other = 0; other < 3; ++other)
                for (auto [label, key] : LabelsOf(other))
                    label->text = label->font = "authored";
            lm->ChangeLanguage(scene);
            for (auto [label, key] : LabelsOf(scene)) {
                EXPECT_EQ(label->font, fontOf[language]) << label->gameObject()->name;
                // `_levelHardTxt` has no key, so its expected text is the authored one even though
                // its font was just checked as changed.
                EXPECT_EQ(label->text, key ? std::string(LanguageText(*key, language)) : "authored")
                    << label->gameObject()->name;
            }
            for (int other = 0; other < 3; ++other)
                if (other != scene) ExpectUntouched(other);
        }
    }
}

// Language 5 is the one whose two bars share the same width and position, which is why a single
// loop can check both.
TEST_F(ChangeLanguageTest, KhmerInTheLevelScene) {
    SetLanguage(5);
    lm->ChangeLanguage(2);
    for (auto [label, key] : LabelsOf(2))
        EXPECT_EQ(label->font, "other");
    EXPECT_EQ(lm->playScreen._completeTxt->text, LanguageText(TextKey::completeTxt, 5));
    for (RectTransform* bar : {lm->playScreen.underNo.Get(), lm->playScreen.underTry.Get()}) {
        // The width of 180 comes from the language's bar entry. The height of 5 does not: it is
        // the same for the other language whose bars are checked below.
        EXPECT_EQ(bar->size(), Vec2(180, 5));
        EXPECT_EQ(bar->transform().localPosition(), Vec3(0, 15, 0));
    }
}

// Language 7 gives the two bars different sizes and positions, so exchanging them would show. The
// exact comparison with 12.5 is fine because a float holds that value without rounding.
TEST_F(ChangeLanguageTest, IndonesianBarsAndChineseMenuWithEnglishSettings) {
    SetLanguage(7);
    lm->ChangeLanguage(2);
    EXPECT_EQ(lm->playScreen._completeTxt->text, "Selesai!");
    EXPECT_EQ(lm->playScreen.underNo->size(), Vec2(300, 5));
    EXPECT_EQ(lm->playScreen.underNo->transform().localPosition(), Vec3(0, 25, 0));
    EXPECT_EQ(lm->playScreen.underTry->size(), Vec2(280, 5));
    EXPECT_EQ(lm->playScreen.underTry->transform().localPosition(), Vec3(0, 12.5f, 0));

    // Continues with the same manager: a second language and another scene must work without any
    // reset in between.
    SetLanguage(0);
    lm->ChangeLanguage(1);
    EXPECT_EQ(lm->mainScreen._settingTxt->text, "Setting");
    EXPECT_EQ(lm->mainScreen._hardCheckUnlockTxt->text, "继续游戏解锁新关卡");
    EXPECT_EQ(lm->mainScreen._levelHardTxt->text, "authored");
    EXPECT_EQ(lm->mainScreen._levelHardTxt->font, "eng");
}

// A stored number outside the table, on either side, falls back to the English font but writes no
// text and moves no bar.
TEST_F(ChangeLanguageTest, UnknownLanguageSwitchesOnlyTheFont) {
    for (int language : {12, -3}) {
        SetLanguage(language);
        lm->ChangeLanguage(2);
        for (auto [label, key] : LabelsOf(2)) {
            EXPECT_EQ(label->font, "eng");
            EXPECT_EQ(label->text, "authored");
        }
        EXPECT_EQ(lm->playScreen.underNo->transform().localPosition(), Vec3(7, 7, 7));
        // 100 × 100 is the size the bar had from its creation, since Fill sets only its position.
        EXPECT_EQ(lm->playScreen.underTry->size(), Vec2(100, 100));
    }
}

// The language is a valid one, so the scene number alone must be what stops the change.
TEST_F(ChangeLanguageTest, UnknownSceneChangesNothing) {
    SetLanguage(7);
    for (int scene : {-1, 3})
        lm->ChangeLanguage(scene);
    for (int scene = 0; scene < 3; ++scene)
        ExpectUntouched(scene);
}

// Covers three kinds of gap: a label whose object was destroyed, a cleared bar reference and a
// null entry in a list. Each must be passed over without ending the work on the rest of the
// record.
TEST_F(ChangeLanguageTest, MissingLabelsAreSkipped) {
    // Destroyed at once instead of at a later step, so the record's reference is already dead when
    // ChangeLanguage runs.
    world.DestroyImmediate(lm->prefScreen._confTxt->gameObject());
    lm->playScreen.underTry.Reset();
    lm->playScreen._skipTxt.push_back(nullptr);
    SetLanguage(7);
    lm->ChangeLanguage(0);
    lm->ChangeLanguage(2);
    EXPECT_EQ(lm->prefScreen._customTxt->text, "Kustomisasi");
    // This label comes after the destroyed one in the record, so its text shows that the work went
    // on past the gap.
    EXPECT_EQ(lm->prefScreen._tryAgainTxt->text, "Silakan coba lagi");
    EXPECT_EQ(lm->playScreen._skipTxt[2]->text, "Lewati");
    EXPECT_EQ(lm->playScreen.underNo->size(), Vec2(300, 5));
}

// The records come from the scene file as objects of label paths; a typo in a name is a load error.
TEST(LanguageManagerData, RecordsLoadFromASceneAndCopyWithTheirTemplate) {
    World world;
    // The loader creates components from the type names in the data, so every type the document
    // uses has to be registered before Build.
    world.types().Add<Label>("Label");
    world.types().Add<RectTransform>("RectTransform");
    RegisterScreensTypes(world.types());
    DataLoader loader(world, PV_DATA_DIR);
    // Builds the JSON of one child object with a RectTransform and a Label, so that label fields
    // as well as bar fields can point to it.
    auto label = [](const char* name) {
        return nlohmann::json{{"name", name},
                              {"components", {{{"type", "RectTransform"}}, {{"type", "Label"}}}}};
    };
    // Paths start at the root object's name. "Popup/Again" appears in a label field, in a list and
    // in a bar field; the type of the field decides which component of that object it receives.
    nlohmann::json lang = {
        {"type", "LanguageManager"},
        {"engFont", "eng"},
        {"otherFont", "other"},
        {"viFont", "vi"},
        {"prefScreen", {{"_customTxt", "Popup/Custom"}, {"_tryAgainTxt", "Popup/Again"}}},
        {"playScreen", {{"_skipTxt", {"Popup/Custom", "Popup/Again"}}, {"underNo", "Popup/Again"}}},
    };
    nlohmann::json doc = {
        {"objects",
         {{{"name", "Popup"}, {"components", {lang}}, {"children", {label("Custom"), label("Again")}}}}}};
    LoadedScene scene;
    std::string error;
    ASSERT_TRUE(loader.Build(doc, "test", scene, error)) << error;
    ASSERT_EQ(scene.roots.size(), 1u);
    // Build returns objects that are not yet part of the world; Adopt takes over ownership and
    // gives back the pointer used from here on.
    Object* popup = world.Adopt(std::move(scene.roots[0]));
    auto* lm = popup->GetComponent<LanguageManager>();
    ASSERT_TRUE(lm);
    Label* custom = popup->FindInChildren("Custom")->GetComponent<Label>();
    Label* again = popup->FindInChildren("Again")->GetComponent<Label>();
    EXPECT_EQ(lm->prefScreen._customTxt.Get(), custom);
    EXPECT_EQ(lm->prefScreen._tryAgainTxt.Get(), again);
    // A field left out of the data is no error and simply stays empty.
    EXPECT_FALSE(lm->prefScreen._confTxt);
    ASSERT_EQ(lm->playScreen._skipTxt.size(), 2u);
    EXPECT_EQ(lm->playScreen._skipTxt[1].Get(), again);
    EXPECT_EQ(lm->playScreen.underNo.Get(), again->GetComponent<RectTransform>());

    // A copy of the tree points at its own labels.
    Object* copy = world.Instantiate(*popup);
    auto* copied = copy->GetComponent<LanguageManager>();
    Label* copiedAgain = copy->FindInChildren("Again")->GetComponent<Label>();
    EXPECT_EQ(copied->prefScreen._tryAgainTxt.Get(), copiedAgain);
    EXPECT_EQ(copied->playScreen._skipTxt[1].Get(), copiedAgain);
    EXPECT_EQ(copied->otherFont, "other");

    // Replaces the whole preference record with one misspelt field. The first document holds its
    // own copy of this JSON, so a second one has to be built around the changed value.
    lang["prefScreen"] = {{"_customTxtt", "Popup/Custom"}};
    nlohmann::json typo = {
        {"objects",
         {{{"name", "Popup"}, {"components", {lang}}, {"children", {label("Custom"), label("Again")}}}}}};
    LoadedScene broken;
    EXPECT_FALSE(loader.Build(typo, "typo", broken, error));
    // The error must quote the misspelt name, so that whoever edits the scene file can find it.
    EXPECT_NE(error.find("_customTxtt"), std::string::npos) << error;
}

}  // namespace
}  // namespace pv
