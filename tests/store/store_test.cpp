// The store's contract, run the same on the memory store and the SQLite store.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "store_test_util.h"

namespace pv {
namespace {

using namespace std::string_literals;

// Runs one table of cases against the memory store and the SQLite store, so that both are held to
// the same answers. A case is a list of actions, a key to look at afterwards and the answers
// expected for it; Apply performs the actions and ExpectCase reads the key back. The table is used
// with a fresh store per case, with one store for the whole table, and with an SQLite file that is
// closed and opened again. Further tests cover the listing of entries and the folders an SQLite
// file needs.
struct Action {
    enum Kind { kSetInt, kSetText, kDelete } kind;
    std::string key;
    int number = 0;
    std::string text;
};

Action SetI(std::string key, int n) {
    return {Action::kSetInt, std::move(key), n, {}};
}
Action SetT(std::string key, std::string s) {
    return {Action::kSetText, std::move(key), 0, std::move(s)};
}
Action Del(std::string key) {
    return {Action::kDelete, std::move(key), 0, {}};
}

// Neither default is stored by a case, so getting one back shows that the store found no value of
// the kind asked for.
constexpr int kIntDefault = -7;
const std::string kTextDefault = "fallback";

struct Case {
    const char* name;
    std::vector<Action> actions;
    std::string key;  // the key looked at afterwards
    // True for a value of either kind. After SetI("gold", 120) the key exists and GetInt gives
    // 120, while GetString still gives its default, because kinds are not converted into each
    // other.
    bool has;
    int intValue;      // GetInt(key, kIntDefault)
    std::string text;  // GetString(key, kTextDefault)
};

// Every case uses keys of its own, so they can also all be applied to one store.
const std::vector<Case>& Cases() {
    // Built on the first call, which comes from a running test, so kTextDefault is already
    // constructed. A case name also serves as a file name in EachCaseOnItsOwn and must stay unique
    // and valid as one. The s suffix on the byte string keeps what follows its zero byte; a plain
    // literal would be cut off after the a.
    static const std::vector<Case> cases = {
        {"Absent", {}, "never", false, kIntDefault, kTextDefault},
        {"Int", {SetI("gold", 120)}, "gold", true, 120, kTextDefault},
        {"IntZeroIsNotTheDefault", {SetI("zero", 0)}, "zero", true, 0, kTextDefault},
        {"IntMin", {SetI("min", INT_MIN)}, "min", true, INT_MIN, kTextDefault},
        {"IntMax", {SetI("max", INT_MAX)}, "max", true, INT_MAX, kTextDefault},
        {"Text", {SetT("star", "{\"1\":[3,2,0]}")}, "star", true, kIntDefault, "{\"1\":[3,2,0]}"},
        {"EmptyTextIsNotTheDefault", {SetT("empty", "")}, "empty", true, kIntDefault, ""},
        {"NumericTextIsNoInt", {SetT("digits", "12")}, "digits", true, kIntDefault, "12"},
        {"TextKeepsEveryByte",
         {SetT("bytes", "a\0b'\"; DROP TABLE entries; --\xc3\xa9\xff"s)},
         "bytes",
         true,
         kIntDefault,
         "a\0b'\"; DROP TABLE entries; --\xc3\xa9\xff"s},
        {"QuotesInKey",
         {SetI("k'); DROP TABLE entries; --", 5)},
         "k'); DROP TABLE entries; --",
         true,
         5,
         kTextDefault},
        {"EmptyKey", {SetT("", "nameless")}, "", true, kIntDefault, "nameless"},
        {"IntOverwritesInt", {SetI("twice", 1), SetI("twice", 2)}, "twice", true, 2, kTextDefault},
        {"TextReplacesInt", {SetI("i2t", 9), SetT("i2t", "nine")}, "i2t", true, kIntDefault, "nine"},
        {"IntReplacesText", {SetT("t2i", "nine"), SetI("t2i", 9)}, "t2i", true, 9, kTextDefault},
        {"DeleteInt", {SetI("gone", 3), Del("gone")}, "gone", false, kIntDefault, kTextDefault},
        {"DeleteText", {SetT("gone2", "x"), Del("gone2")}, "gone2", false, kIntDefault, kTextDefault},
        {"DeleteAbsentIsHarmless", {Del("ghost")}, "ghost", false, kIntDefault, kTextDefault},
        {"DeleteLeavesOthers",
         {SetI("keep", 4), SetI("drop", 5), Del("drop")},
         "keep",
         true,
         4,
         kTextDefault},
        {"SetAfterDelete",
         {SetT("again", "a"), Del("again"), SetI("again", 6)},
         "again",
         true,
         6,
         kTextDefault},
        {"KeysAreCaseSensitive",
         {SetI("Gold", 1), SetI("gold_", 2)},
         "GOLD",
         false,
         kIntDefault,
         kTextDefault},
    };
    return cases;
}

// The setters' results are ignored here; ExpectCase judges by what can be read back.
void Apply(Store& store, const std::vector<Action>& actions) {
    for (const Action& a : actions) {
        switch (a.kind) {
            case Action::kSetInt:
                store.SetInt(a.key, a.number);
                break;
            case Action::kSetText:
                store.SetString(a.key, a.text);
                break;
            case Action::kDelete:
                store.DeleteKey(a.key);
                break;
        }
    }
}

void ExpectCase(Store& store, const Case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.HasKey(c.key), c.has);
    EXPECT_EQ(store.GetInt(c.key, kIntDefault), c.intValue);
    EXPECT_EQ(store.GetString(c.key, kTextDefault), c.text);
}

class StoreContract : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "memory") {
            store_ = MakeMemoryStore();
            return;
        }
        dir_ = test::ScratchDir("contract");
        std::string error;
        store_ = OpenSqliteStore((dir_ / kProfileFileName).string(), error);
        // A fatal failure here skips the test body, so no test runs with a null store_; TearDown
        // still runs.
        ASSERT_TRUE(store_) << error;
    }
    void TearDown() override {
        // The store is closed before its folder is deleted. dir_ stays empty for the memory store,
        // which has nothing to remove.
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<Store> store_;
    std::filesystem::path dir_;
};

TEST_P(StoreContract, EachCaseOnItsOwn) {
    for (const Case& c : Cases()) {
        std::unique_ptr<Store> fresh;
        if (GetParam() == "memory") {
            fresh = MakeMemoryStore();
        } else {
            std::string error;
            std::filesystem::path file = dir_ / (std::string(c.name) + ".db");
            fresh = OpenSqliteStore(file.string(), error);
            ASSERT_TRUE(fresh) << error;
        }
        Apply(*fresh, c.actions);
        ExpectCase(*fresh, c);
    }
}

TEST_P(StoreContract, AllCasesSideBySide) {
    // Every action runs before the first check, so a case that disturbs another's key is caught.
    // The keys gold, Gold and gold_ then share a store with the values 120, 1 and 2, and GOLD must
    // still be absent.
    for (const Case& c : Cases())
        Apply(*store_, c.actions);
    for (const Case& c : Cases())
        ExpectCase(*store_, c);
}

TEST_P(StoreContract, AllListsEveryKeySortedWithItsKind) {
    store_->SetString("b", "bee");
    store_->SetInt("a", 1);
    store_->SetInt("\xc3\xa9t\xc3\xa9", -3);  // bytes above 0x7f sort after ASCII
    store_->SetInt("B", 2);
    store_->SetString("a", "replaced");
    store_->SetInt("c", 3);
    store_->DeleteKey("c");

    // Order is by unsigned byte: B is 0x42, a is 0x61, b is 0x62 and the last key starts with
    // 0xc3. The key a was an int first and must be listed once, as text; c was deleted and must
    // not appear.
    std::vector<Store::Entry> all = store_->All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "B");
    EXPECT_TRUE(all[0].isInt);
    EXPECT_EQ(all[0].intValue, 2);
    EXPECT_EQ(all[1].key, "a");
    EXPECT_FALSE(all[1].isInt);
    EXPECT_EQ(all[1].text, "replaced");
    EXPECT_EQ(all[2].key, "b");
    EXPECT_FALSE(all[2].isInt);
    EXPECT_EQ(all[2].text, "bee");
    EXPECT_EQ(all[3].key, "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(all[3].isInt);
    EXPECT_EQ(all[3].intValue, -3);
}

TEST_P(StoreContract, EmptyStoreListsNothing) {
    EXPECT_TRUE(store_->All().empty());
}

// The parameter becomes the suffix of the test name, where GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values("memory", "sqlite"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SqliteStore, EveryCaseSurvivesReopen) {
    std::filesystem::path dir = test::ScratchDir("reopen");
    std::string file = (dir / kProfileFileName).string();
    std::string error;
    {
        auto store = OpenSqliteStore(file, error);
        ASSERT_TRUE(store) << error;
        for (const Case& c : Cases())
            Apply(*store, c.actions);
    }
    // The first store was closed at the end of the scope above, so these answers have to come from
    // the file.
    auto reopened = OpenSqliteStore(file, error);
    ASSERT_TRUE(reopened) << error;
    for (const Case& c : Cases())
        ExpectCase(*reopened, c);
    std::filesystem::remove_all(dir);
}

TEST(SqliteStore, CreatesMissingParentFolders) {
    std::filesystem::path dir = test::ScratchDir("parents");
    std::filesystem::path file = dir / "a" / "b" / kProfileFileName;
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    store->SetInt("Gold", 7);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    store.reset();
    auto again = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->GetInt("Gold"), 7);
    std::filesystem::remove_all(dir);
}

TEST(SqliteStore, FailsCleanlyWhenTheFolderCannotBeMade) {
    std::filesystem::path dir = test::ScratchDir("blocked");
    // A plain file stands where the parent folder is needed, so the folder cannot be created. The
    // store has to come back null with a message, and the file must keep its bytes.
    test::WriteBytes(dir / "file", "a plain file where a folder should be");
    std::string error;
    auto store = OpenSqliteStore((dir / "file" / kProfileFileName).string(), error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    EXPECT_EQ(test::ReadBytes(dir / "file"), "a plain file where a folder should be");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pv
