// The player profile: first start, star lists, unlock rules, settings and unreadable stored texts.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "profile_fixture.h"

namespace pv::test {
namespace {

using Stars = std::map<int, std::vector<int>>;

// Checks both the stored texts and the lists in memory, since a new profile has to leave the two
// in agreement.
TEST(Profile, FirstStartWritesANewProfile) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    Store& s = *pw.store;
    EXPECT_EQ(s.GetString("player_data"), "1.0.0");
    // The fixture's date is 2024-03-05; month and day are stored without leading zeros.
    EXPECT_EQ(s.GetString("First_Open_Time"), "2024,3,5");
    EXPECT_EQ(s.GetString("LevelStar"), R"({"1":[0]})");
    EXPECT_EQ(s.GetString("LevelHardStar"), "[]");
    // The boss list has no key at all on a first start, while the hard list is already stored as
    // an empty array.
    EXPECT_FALSE(s.HasKey("LevelBossStar"));
    EXPECT_TRUE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", -1), 0);
    EXPECT_EQ(p->MapStars, (Stars{{1, {0}}}));
    EXPECT_TRUE(p->HardMapStars.empty());
    EXPECT_TRUE(p->BossMapStars.empty());
    EXPECT_EQ(p->CurrentLevel(), 1);
    auto skins = nlohmann::json::parse(s.GetString("SkinData"));
    // A hard stop, because the lines below index into the array.
    ASSERT_EQ(skins.size(), 14u);
    EXPECT_EQ(skins[0]["status"], 1);  // the default skin is worn
    EXPECT_EQ(skins[1]["status"], 3);  // the others keep their built-in state
    EXPECT_EQ(skins[1]["id"], "2");
    EXPECT_EQ(skins[1]["price"], 100);
    EXPECT_TRUE(skins[1].contains("icon"));
    EXPECT_EQ(skins[1]["name"], "Skin 2");
}

// Loading and saving must be a round trip: a start that reformatted a text, added a key or changed
// a number would show up in the comparison.
TEST(Profile, SecondStartReadsTheSameProfileAndRewritesItUnchanged) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    p->SetStar(1, 3, false);
    // With set0 true this opens level 2 with 0 stars, so map 1 becomes {3, 0}.
    p->SetStar(2, 0, true);
    p->AddGold(45);
    // The snapshot is taken while the first profile still runs, so it also covers anything that
    // quitting might change.
    auto before = pw.store->All();
    pw.Quit();
    p = pw.Start();
    EXPECT_EQ(p->MapStars, (Stars{{1, {3, 0}}}));
    auto after = pw.store->All();
    // Equal sizes rule out extra keys, such as a kept copy of an unreadable text, and make the
    // index-by-index comparison below valid.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].text, after[i].text) << before[i].key;
        EXPECT_EQ(before[i].intValue, after[i].intValue) << before[i].key;
    }
}

// One call of SetStar with the lists before and after it. set0 marks a call that opens a level
// rather than reports a result: it can append a 0 but never lowers an entry.
struct SetStarCase {
    const char* name;
    Stars start;
    int level, star;
    bool set0;
    Stars expected;
};

// A map holds ten levels, so level 12 is the second entry of map 2 and level 20 its tenth. The
// templates end at level 30.
TEST(Profile, SetStarOnOrdinaryAndTenthLevelsAndBeyondTheLastTemplate) {
    // In nine, level 10 has no entry yet; in nineAndZero it is open but not won. The tenth-level
    // cases depend on that difference.
    std::vector<int> nine(9, 3), tenWon(10, 3);
    std::vector<int> nineAndZero = nine;
    nineAndZero.push_back(0);
    // Index 9 of map 3 is level 30, the entry that level 31 falls back to.
    std::vector<int> map3Last2 = tenWon;
    map3Last2[9] = 2;
    std::vector<int> map1Entry4At2 = tenWon;
    map1Entry4At2[4] = 2;
    // A tenth level opens the next map only once its entry holds a win. With nine entries, set0
    // just appends a 0 and map 2 stays closed; with ten won entries the same kind of call adds map
    // 2 as {0}.
    const SetStarCase cases[] = {
        {"tenth level appends 0, not the star", {{1, nine}}, 10, 3, true, {{1, nineAndZero}}},
        {"tenth level with set0 keeps a won entry", {{1, tenWon}}, 10, 0, true, {{1, tenWon}, {2, {0}}}},
        {"tenth level stores and unlocks the next map",
         {{1, nineAndZero}},
         10,
         3,
         false,
         {{1, tenWon}, {2, {0}}}},
        {"tenth level of a locked map changes nothing", {{1, tenWon}}, 20, 3, false, {{1, tenWon}}},
        {"a result may lower the stored count", {{1, tenWon}}, 5, 2, false, {{1, map1Entry4At2}}},
        {"set0 never lowers", {{1, tenWon}}, 5, 0, true, {{1, tenWon}}},
        {"the next entry is appended", {{1, {3, 3}}}, 3, 0, true, {{1, {3, 3, 0}}}},
        {"a locked map only rewrites", {{1, tenWon}}, 12, 2, false, {{1, tenWon}}},
        {"beyond the last template shares its entry",
         {{1, tenWon}, {2, tenWon}, {3, tenWon}},
         31,
         2,
         false,
         {{1, tenWon}, {2, tenWon}, {3, map3Last2}}},
    };
    for (const auto& c : cases) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        p->MapStars = c.start;
        // Saves the replaced list first, so that memory and store agree before SetStar. Otherwise
        // the store would still hold the list from Start.
        p->SaveMapStar();
        p->SetStar(c.level, c.star, c.set0);
        EXPECT_EQ(p->MapStars, c.expected) << c.name;
        pw.Quit();
        // The second comparison reads the list back after a restart, which shows that SetStar
        // stored its result and did not only change memory.
        p = pw.Start();
        EXPECT_EQ(p->MapStars, c.expected) << c.name << " (as stored)";
    }
}

// The argument is the map just finished, and the one after it is opened. Finishing map 2 gives
// three maps; finishing map 3 adds none, and finishing map 1 when map 2 exists adds none either.
TEST(Profile, UnlockNewMapStaysWithinTheTemplates) {
    struct Case {
        Stars start;
        int mapIndex;
        size_t maps;
    } cases[] = {
        {{{1, {3}}, {2, {3}}, {3, {0}}}, 3, 3},  // 30 templates: no map 4
        {{{1, {3}}, {2, {0}}}, 2, 3},
        {{{1, {3}}, {2, {0}}}, 1, 2},  // map 2 exists already
    };
    for (const auto& c : cases) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        p->MapStars = c.start;
        p->UnlockNewMap(c.mapIndex);
        EXPECT_EQ(p->MapStars.size(), c.maps) << c.mapIndex;
    }
}

// Builds a profile with a known number of passed levels: 10 * (maps - 1) + wonInLast, so (3, 8)
// gives 28. maps must be at least 1 and wonInLast at most 10, since the list is indexed without a
// check.
Stars WithPassed(int maps, int wonInLast) {
    Stars s;
    for (int m = 1; m < maps; ++m)
        s[m] = std::vector<int>(10, 3);
    std::vector<int> last(10, 0);
    // A single star is enough for a level to count as passed.
    for (int i = 0; i < wonInLast; ++i)
        last[i] = 1;
    s[maps] = last;
    return s;
}

// The cases sit on both sides of the boss limit: 27 passed levels open no boss level and 28 open
// five. At 40 the hard list grows from five to ten.
TEST(Profile, HardAndBossUnlockRule) {
    struct Case {
        int maps, wonInLast, passed;
        size_t hard, boss;
    } cases[] = {
        {3, 2, 22, 5, 0},   {3, 7, 27, 5, 0},  {3, 8, 28, 5, 5},
        {4, 10, 40, 10, 5}, {2, 10, 20, 0, 0},  // fewer than 3 maps: no hard or boss levels, even with 20
                                                // passed
    };
    for (const auto& c : cases) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        p->MapStars = WithPassed(c.maps, c.wonInLast);
        // Confirms the helper's arithmetic first, so a wrong count is not mistaken for a wrong
        // unlock rule.
        ASSERT_EQ(p->PassedLevels(), c.passed);
        // The hard list starts with five entries, so an expected 5 means nothing was added. The
        // expected 0 with two maps means that the check also empties a list that was already
        // filled.
        p->HardMapStars = {0, 0, 0, 0, 0};
        p->CheckUnlockHardMap();
        p->CheckUnlockBossMap();
        p->CheckUnlockHardMap();  // a second check adds nothing
        p->CheckUnlockBossMap();
        EXPECT_EQ(p->HardMapStars.size(), c.hard) << "P=" << c.passed;
        EXPECT_EQ(p->BossMapStars.size(), c.boss) << "P=" << c.passed;
        // The stored text is compared only where boss levels were opened; the other cases do not
        // state what the key holds.
        if (c.boss > 0) {
            EXPECT_EQ(pw.store->GetString("LevelBossStar"),
                      nlohmann::json(std::vector<int>(c.boss, 0)).dump());
        }
    }
}

TEST(Profile, HardProgressIsRebuiltFromNormalProgressWhenNotStored) {
    ProfileWorld pw;
    pw.Start();
    // Ten, ten and two won levels make 22 over three maps, which is enough for five hard levels.
    // The edits come before Quit, so quitting must not write the old lists back over them.
    pw.store->SetString("LevelStar", R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[3,3,3,3,3,3,3,3,3,3],"3":[2,2,0]})");
    // The key has to be missing, not "[]", for the list to be rebuilt.
    pw.store->DeleteKey("LevelHardStar");
    pw.Quit();
    PrefManager* p = pw.Start();
    EXPECT_EQ(p->HardMapStars, std::vector<int>(5, 0));
    EXPECT_EQ(pw.store->GetString("LevelHardStar"), "[0,0,0,0,0]");
}

// The unlock counts are diagnostics: they go to the debug log, never as an error.
TEST(Profile, RebuildingHardProgressLogsNoError) {
    ProfileWorld pw;
    pw.Start();
    pw.store->SetString("LevelStar", R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[3,3,3,3,3,3,3,3,3,3],"3":[2,2,0]})");
    pw.store->DeleteKey("LevelHardStar");
    // The boss key goes too, so this start finds neither list stored.
    pw.store->DeleteKey("LevelBossStar");
    pw.Quit();
    pw.world.events().SetRecording(true);
    SetLogEvents(&pw.world.events());
    pw.Start();
    // Detaches the log before pw goes out of scope; a log line written later would otherwise reach
    // a destroyed event list.
    SetLogEvents(nullptr);
    // value() with a default is used because not every event needs to have both fields.
    for (auto& e : pw.world.events().recorded())
        EXPECT_FALSE(e.value("kind", "") == "log" && e.value("level", "") == "error") << e.dump();
}

// The developer switch: a profile made from scratch has every level, mode and skin open, and keeps them.
TEST(Profile, HackFullMapOpensEveryLevelAndSkinAndStoresThem) {
    ProfileWorld pw;
    auto hack = [](PrefManager& p) { p.hackFullMap = true; };
    // Both passes share one store: the first creates the profile, the second reads it back with
    // the switch still on.
    for (int start = 0; start < 2; ++start) {
        PrefManager* p = pw.Start(hack);
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        // Thirty normal templates at ten levels a map make three maps.
        EXPECT_EQ(p->MapStars.size(), 3u);
        for (auto& [map, list] : p->MapStars)
            EXPECT_EQ(list, std::vector<int>(10, 3)) << map;
        EXPECT_EQ(p->HardMapStars, std::vector<int>(20, 1));
        EXPECT_EQ(p->BossMapStars, std::vector<int>(10, 1));
        EXPECT_EQ(pw.store->GetString("LevelBossStar"), nlohmann::json(std::vector<int>(10, 1)).dump());
        EXPECT_EQ(pw.store->GetString("LevelHardStar"), nlohmann::json(std::vector<int>(20, 1)).dump());
        // A lower bound, so the check does not depend on whether a second start adds gold again.
        EXPECT_GE(p->CurrentGold(), 99999);
        EXPECT_TRUE(p->BossAvailable);
        ASSERT_EQ(p->skinData.size(), 14u);
        for (const SkinData& s : p->skinData)
            EXPECT_EQ(s.status, s.id == "1" ? ESkinStatus::Used : ESkinStatus::Unlock) << s.id;
        auto stored = nlohmann::json::parse(pw.store->GetString("SkinData"));
        ASSERT_EQ(stored.size(), 14u);
        // In the stored records 1 stands for the worn skin and 2 for an owned one, matching Used
        // and Unlock above.
        for (auto& r : stored)
            EXPECT_EQ(r.value("status", 0), r.value("id", "") == "1" ? 1 : 2) << r.dump();
        pw.Quit();
    }
}

// Levels count from 1, so level 7 lies outside a list of five, while level 2 is index 1.
TEST(Profile, SetHardStarBeyondTheListChangesNothingButWrites) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    p->HardMapStars = {0, 0, 0, 0, 0};
    // With the key removed, the text checked below can only come from the call for level 7, which
    // shows that it writes even when no entry changes.
    pw.store->DeleteKey("LevelHardStar");
    p->SetHardStar(7, 1);
    EXPECT_EQ(p->HardMapStars, std::vector<int>(5, 0));
    EXPECT_EQ(pw.store->GetString("LevelHardStar"), "[0,0,0,0,0]");
    p->SetHardStar(2, 1);
    p->SetHardStar(2, 0);  // a won level stays won
    EXPECT_EQ(p->HardMapStars, (std::vector<int>{0, 1, 0, 0, 0}));
    // With a single entry, the result for boss level 2 is dropped and the one for level 1 is
    // stored.
    p->BossMapStars = {0};
    p->SetBossStar(2, 1);
    p->SetBossStar(1, 1);
    EXPECT_EQ(pw.store->GetString("LevelBossStar"), "[1]");
}

// The stored number means "off": 0 is on and 1 is off. Changing one side alone would flip the
// setting of every existing profile.
TEST(Profile, SoundAndMusicAreStoredInverted) {
    struct Case {
        const char* key;
        bool (PrefManager::*get)();
        void (PrefManager::*set)(bool);
    } cases[] = {{"Sound", &PrefManager::Sound, &PrefManager::SetSound},
                 {"Music", &PrefManager::Music, &PrefManager::SetMusic}};
    for (const auto& c : cases) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        ASSERT_FALSE(pw.store->HasKey(c.key));
        EXPECT_TRUE((p->*c.get)()) << c.key;
        // The key was absent before the getter ran, so reading the setting has stored its default.
        // A result of -1 would mean it is still missing.
        EXPECT_EQ(pw.store->GetInt(c.key, -1), 0) << c.key;
        (p->*c.set)(false);
        EXPECT_EQ(pw.store->GetInt(c.key, -1), 1) << c.key;
        EXPECT_FALSE((p->*c.get)()) << c.key;
        (p->*c.set)(true);
        EXPECT_EQ(pw.store->GetInt(c.key, -1), 0) << c.key;
    }
}

TEST(Profile, LanguageAndSelectedLevels) {
    ProfileWorld pw;
    PrefManager* p = pw.Start();
    p->SetLanguage(3);
    EXPECT_EQ(p->CurrentLanguage(), 3);
    p->SetSelectedLevel(7, ModePlay::Hard);
    p->SetSelectedLevel(4, ModePlay::Boss);
    // This mode has no selected level among the three read below, so the call must leave all of
    // them alone. The normal level stays at 1 because no call here sets it.
    p->SetSelectedLevel(9, ModePlay::Crocodice);
    EXPECT_EQ(p->CurrentLevel(), 1);
    EXPECT_EQ(p->CurrentHardLevel(), 7);
    EXPECT_EQ(p->CurrentBossLevel(), 4);
}

// The texts fail in different ways: JSON cut short, an array in place of an object, a map key that
// is not a number, an object in place of an array, and a skin record with the wrong shape.
TEST(Profile, UnreadableStoredTextsAreKeptAndTheGameGoesOn) {
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"LevelStar", R"({"1":[3,3,)"},  {"LevelStar", R"([3,3,3])"},   {"LevelStar", R"({"one":[3]})"},
        {"LevelHardStar", R"({"1":0})"}, {"SkinData", R"([{"id":2}])"},
    };
    for (const auto& c : cases) {
        // A complete profile is written first and one key is damaged after Quit, so the next start
        // meets exactly one bad text.
        ProfileWorld pw;
        pw.Start();
        pw.Quit();
        pw.store->SetString(c.key, c.text);
        PrefManager* p = pw.Start();
        std::string backup = std::string(c.key) + ".unreadable";
        EXPECT_EQ(pw.store->GetString(backup), c.text) << c.key;
        // One expectation fits all cases: a damaged LevelStar falls back to the list of a new
        // profile, and in the other cases that same list was stored intact.
        EXPECT_EQ(p->MapStars, (Stars{{1, {0}}})) << c.key;
        EXPECT_EQ(p->skinData.size(), 14u) << c.key;
        // A later start with a readable text leaves the kept copy alone.
        pw.Quit();
        p = pw.Start();
        EXPECT_EQ(pw.store->GetString(backup), c.text) << c.key;
    }
}

TEST(Profile, ASecondUnreadableTextDoesNotReplaceTheFirstKeptCopy) {
    ProfileWorld pw;
    pw.Start();
    pw.Quit();
    pw.store->SetString("LevelStar", "first broken");
    pw.Start();
    pw.Quit();
    pw.store->SetString("LevelStar", "second broken");
    pw.Start();
    EXPECT_EQ(pw.store->GetString("LevelStar.unreadable"), "first broken");
    // The first copy has no number, so numbering starts at 2 and the oldest copy is never
    // overwritten.
    EXPECT_EQ(pw.store->GetString("LevelStar.unreadable.2"), "second broken");
}

TEST(Profile, ASecondProfileGivesWay) {
    ProfileWorld pw;
    PrefManager* first = pw.Start();
    Object* firstObject = pw.object;
    // Built by hand because pw.Start would replace pw.object, which must keep pointing at the
    // first profile.
    auto o = std::make_unique<Object>("Again");
    auto* second = o->AddComponent<PrefManager>();
    second->openMenuOnStart = false;
    Object* again = pw.world.Adopt(std::move(o));
    // Adopt takes ownership, so the raw pointer cannot tell whether the object still lives. The
    // Ref turns false once the object is destroyed.
    Ref<Object> againRef(again);
    // One frame is enough for the second profile to notice the first and be removed.
    pw.world.Step(1.0 / 60);
    EXPECT_EQ(PrefManager::pref, first);
    EXPECT_FALSE(againRef);
    EXPECT_TRUE(firstObject->IsAlive());
}

}  // namespace
}  // namespace pv::test
