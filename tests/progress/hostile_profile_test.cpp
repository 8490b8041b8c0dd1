// The profile when saving fails, when stored values are hostile, and when the level files have holes.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/log.h"
#include "profile_fixture.h"
#include "progress/notices.h"

namespace pv::test {
namespace {

// Casting to a reference throws std::bad_cast if the store has another type, so a changed fixture
// stops the test instead of handing back a null pointer.
MemoryStore& Memory(ProfileWorld& pw) {
    return dynamic_cast<MemoryStore&>(*pw.store);
}

// Collects one text field from the recorded events of a kind, in recorded order, so comparing the
// result checks number and order as well as content. The field has to hold a string, because
// get<std::string>() throws on any other type.
std::vector<std::string> KindsOf(World& world, const std::string& kind, const char* field) {
    std::vector<std::string> out;
    for (const auto& line : world.events().recorded())
        if (line["kind"] == kind) out.push_back(line[field].get<std::string>());
    return out;
}

TEST(ProfileSaveFailure, ProgressStaysInMemoryThePlayerIsToldOnceAndARetrySavesIt) {
    ProfileWorld pw;
    pw.world.events().SetRecording(true);
    PrefManager* p = pw.Start();
    p->SetLanguage(1);
    // Failing starts only after Start and SetLanguage have written, so the three setters below
    // account for the whole list of failed keys.
    Memory(pw).SetFailing("disk full");
    p->SetSelectedLevel(5, ModePlay::Normal);
    p->SetStar(1, 3, false);
    p->AddGold(20);
    // Next plays level 5, not level 1 again, and the win shows as won.
    EXPECT_EQ(p->CurrentLevel(), 5);
    EXPECT_EQ(p->MapStars.at(1).front(), 3);
    EXPECT_EQ(p->CurrentGold(), 20);
    // Each of the three failed writes leaves its own event, in call order, while the player gets a
    // single toast for all of them.
    EXPECT_EQ(KindsOf(pw.world, "save_failed", "key"),
              (std::vector<std::string>{"SelectedLevel", "LevelStar", "Gold"}));
    ASSERT_EQ(p->toasts.size(), 1u);
    EXPECT_EQ(p->toasts[0], SaveFailedText(1));

    Memory(pw).SetFailing("");
    // The world is not stepped here, so the test sets the elapsed time itself. No setter runs
    // after the failure is lifted, which leaves the retry inside Update as the one thing that can
    // save the values.
    pw.world.time().unscaledDeltaTime = 1.5f;
    p->Update();
    EXPECT_FALSE(pw.store->HasUnsaved());
    // After a restart the values have to come from the store, not from the old component's memory.
    pw.Quit();
    p = pw.Start();
    EXPECT_EQ(p->CurrentLevel(), 5);
    EXPECT_EQ(p->MapStars.at(1).front(), 3);
    EXPECT_EQ(p->CurrentGold(), 20);
}

// Update is not called between the failed write and the end, so a timed retry cannot be what saves
// the gold.
TEST(ProfileSaveFailure, QuittingTriesOnceMoreAndAPausedAppToo) {
    for (bool pause : {false, true}) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        Memory(pw).SetFailing("locked");
        p->AddGold(20);
        Memory(pw).SetFailing("");
        // Without this check the last expectation would also pass if the write had never failed.
        ASSERT_TRUE(pw.store->HasUnsaved());
        if (pause) {
            p->OnApplicationPause(true);
        } else {
            pw.Quit();
        }
        EXPECT_FALSE(pw.store->HasUnsaved()) << (pause ? "pause" : "quit");
    }
}

// A negative stored amount counts as 0 before the addition: -7 plus 3 gives 3, whereas adding
// first would give -4 and end at 0. At the top, INT_MAX - 5 plus 20 stops at INT_MAX.
TEST(ProfileHostileValues, GoldSaturatesAndNeverGoesBelowZero) {
    struct Case {
        int stored, added, expected;
    } cases[] = {
        {INT_MAX, 20, INT_MAX}, {INT_MAX - 5, 20, INT_MAX}, {100, -30, 70}, {10, -30, 0}, {-7, 3, 3},
        {0, INT_MIN, 0},
    };
    for (const auto& c : cases) {
        ProfileWorld pw;
        PrefManager* p = pw.Start();
        pw.store->SetInt("Gold", c.stored);
        p->AddGold(c.added);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(pw.store->GetInt("Gold", -1), c.expected) << c.stored << " + " << c.added;
    }
}

// Each entry is brought into 0..3, so -5, 99999999999, 2, 7 become 0, 3, 2, 3. The limit has to
// apply before narrowing to int: 18446744073709551615 would typically narrow to -1 and end as 0
// instead of 3.
TEST(ProfileHostileValues, StoredStarsAreClampedWhenRead) {
    struct Case {
        const char* key;
        const char* stored;
        std::vector<int> expected;
    } cases[] = {
        {"LevelStar", R"({"1":[-5,99999999999,2,7]})", {0, 3, 2, 3}},
        {"LevelStar", R"({"1":[18446744073709551615,1]})", {3, 1}},
        {"LevelHardStar", "[1,-1,4000000000]", {1, 0, 3}},
        {"LevelBossStar", "[-2147483648,1]", {0, 1}},
    };
    for (const auto& c : cases) {
        ProfileWorld pw;
        // The texts go in before Start because the lists are read there; player_data holds what a
        // first start would have written.
        pw.store->SetString(c.key, c.stored);
        pw.store->SetString("player_data", "1.0.0");
        PrefManager* p = pw.Start();
        std::string key = c.key;
        const std::vector<int>& got = key == "LevelStar"       ? p->MapStars[1]
                                      : key == "LevelHardStar" ? p->HardMapStars
                                                               : p->BossMapStars;
        EXPECT_EQ(got, c.expected) << c.stored;
        // The bound is 90: three maps of ten levels with three stars each.
        EXPECT_LE(p->CurrentStar(), 3 * 10 * 3);
    }
}

TEST(LevelSet, LevelsKeepTheirNumbersAndEveryProblemIsNamed) {
    // Takes the stems by value and edits that copy, so the case table keeps its short names.
    auto files = [](std::vector<std::string> stems) {
        for (auto& s : stems)
            s = "levels/normal/" + s;
        return stems;
    };
    std::vector<std::string> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back(Format("{:03}", i));
    struct Case {
        const char* name;
        std::vector<std::string> stems;
        size_t size;
        std::vector<size_t> holes;  // 0-based positions left empty
        std::vector<std::string> mentioned;
    } cases[] = {
        {"a whole map", ten, 10, {}, {}},
        {"a missing file keeps the others' numbers",
         {"001", "002", "004", "005", "006", "007", "008", "009", "010"},
         10,
         {2},
         {"003"}},
        {"nine files still make a map",
         {"001", "002", "003", "004", "005", "006", "007", "008", "009"},
         10,
         {9},
         {"9 levels", "10"}},
        {"a stray name is not a level",
         {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "x"},
         10,
         {},
         {"'x'"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        auto set = CheckedLevelSet(files(c.stems), "levels/normal", 10, &problems);
        ASSERT_EQ(set.size(), c.size) << c.name;
        for (size_t i = 0; i < set.size(); ++i) {
            bool hole = std::find(c.holes.begin(), c.holes.end(), i) != c.holes.end();
            // Position i belongs to level i + 1. With 003 missing, position 2 is empty and 004
            // still sits at position 3.
            EXPECT_EQ(set[i].empty(), hole) << c.name << " at " << i;
            if (!hole) {
                EXPECT_EQ(set[i], Format("levels/normal/{:03}", i + 1)) << c.name;
            }
        }
        // The messages are joined so that an expected word may appear in whichever problem
        // mentions it.
        std::string all;
        for (auto& pr : problems)
            all += pr + "\n";
        // Works both ways: a complete set must report nothing, and a faulty one must report
        // something.
        EXPECT_EQ(problems.empty(), c.mentioned.empty()) << c.name << ": " << all;
        for (auto& m : c.mentioned)
            EXPECT_NE(all.find(m), std::string::npos) << c.name << ": " << all;
    }
}

}  // namespace
}  // namespace pv::test
