// The profile tool as its user drives it: commands in, one JSON line or a usage message out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/profile_tool.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

// The tests expect three exit codes: 0 for success, 1 when the profile folder cannot be used and 2
// for a usage error.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Calls the tool within the test process and captures both streams, so the tests can check that
// errors go to `err` and leave `out` empty.
Result RunTool(const fs::path& dir, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunProfileTool(dir, args, out, err);
    return {code, out.str(), err.str()};
}

class ProfileTool : public testing::Test {
protected:
    // Every test gets its own folder, which some tests rely on being empty at the start.
    void SetUp() override { dir_ = test::ScratchDir("tool"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ProfileTool, SetThenDumpPrintsOneJsonLine) {
    EXPECT_EQ(RunTool(dir_, {"set", "LevelStar", "--text", "{\"1\":[3,2]}"}).code, 0);
    EXPECT_EQ(RunTool(dir_, {"set", "Gold", "--int", "120"}).code, 0);
    // The smallest 32-bit integer has to be accepted; the usage cases below refuse 2147483648, one
    // above the largest.
    EXPECT_EQ(RunTool(dir_, {"set", "Debt", "--int", "-2147483648"}).code, 0);
    Result r = RunTool(dir_, {"dump"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // Keys are printed in sorted order, not in the order they were set: LevelStar was stored first
    // and comes last. Its value is kept as text, so the quotes inside it are escaped and it is not
    // printed as nested JSON.
    EXPECT_EQ(r.out,
              "{\"Debt\":{\"kind\":\"int\",\"value\":-2147483648},\"Gold\":{\"kind\":\"int\",\"value\":120},"
              "\"LevelStar\":{\"kind\":\"text\",\"value\":\"{\\\"1\\\":[3,2]}\"}}\n");
}

TEST_F(ProfileTool, EditsAreWhatTheGameReads) {
    {
        // The store lives in its own block so that it is closed before the tool opens the same
        // file.
        std::string error;
        auto store = OpenSqliteStore((dir_ / kProfileFileName).string(), error);
        ASSERT_TRUE(store) << error;
        store->SetInt("Gold", 10);
        store->SetString("SkinData", "[]");
        store->SetInt("Sound", 1);
    }
    // Setting a key replaces its kind as well as its value: Gold goes from number to text and
    // SkinData from text to number.
    EXPECT_EQ(RunTool(dir_, {"set", "Gold", "--text", "lots"}).code, 0);
    EXPECT_EQ(RunTool(dir_, {"set", "SkinData", "--int", "4"}).code, 0);
    EXPECT_EQ(RunTool(dir_, {"delete", "Sound"}).code, 0);
    // Deleting a key that does not exist counts as success, so the command can be repeated.
    EXPECT_EQ(RunTool(dir_, {"delete", "NeverStored"}).code, 0);

    std::string error;
    auto store = OpenSqliteStore((dir_ / kProfileFileName).string(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("Gold"), "lots");
    // The -1 is the fallback passed in: a key that now holds text has no number to return.
    EXPECT_EQ(store->GetInt("Gold", -1), -1);
    EXPECT_EQ(store->GetInt("SkinData"), 4);
    EXPECT_FALSE(store->HasKey("Sound"));
    // The dump runs while `store` is still open, so the tool also has to read beside another
    // connection.
    EXPECT_EQ(
        RunTool(dir_, {"dump"}).out,
        "{\"Gold\":{\"kind\":\"text\",\"value\":\"lots\"},\"SkinData\":{\"kind\":\"int\",\"value\":4}}\n");
}

// Looking at a profile must not bring one into being: even the missing folder stays missing.
TEST_F(ProfileTool, DumpOfNoProfileIsEmptyAndCreatesNothing) {
    fs::path missing = dir_ / "nobody";
    Result r = RunTool(missing, {"dump"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{}\n");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ProfileTool, AFileInPlaceOfTheFolderIsAnError) {
    test::WriteBytes(dir_ / "plain", "x");
    // Only the first list needs its type written out; the loop takes the element type from it and
    // converts the others.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump"}, {"set", "Gold", "--int", "1"}, {"delete", "Gold"}}) {
        Result r = RunTool(dir_ / "plain", args);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("not a folder"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // None of the three commands may have replaced or changed the file that stands where the
    // folder should be.
    EXPECT_EQ(test::ReadBytes(dir_ / "plain"), "x");
}

// Covers numbers with trailing characters, fractions or a value beyond 32 bits, empty keys, an
// unknown option and surplus arguments. All must be refused before the profile is opened, since
// the folder has to be empty after the last case.
TEST_F(ProfileTool, UsageErrorsExplainAndTouchNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"dump", "extra"},
        {"set"},
        {"set", "Gold"},
        {"set", "Gold", "--int"},
        {"set", "Gold", "--int", "abc"},
        {"set", "Gold", "--int", "12x"},
        {"set", "Gold", "--int", ""},
        {"set", "Gold", "--int", "2147483648"},
        {"set", "Gold", "--int", "1.5"},
        {"set", "Gold", "--float", "1"},
        {"set", "Gold", "--int", "1", "--text", "x"},
        {"set", "", "--int", "1"},
        {"delete"},
        {"delete", "a", "b"},
        {"delete", ""},
    };
    for (const auto& args : cases) {
        // Brackets make empty arguments visible in a failure message: "set" with an empty key
        // shows as [set][][--int][1].
        std::string shown;
        for (const auto& a : args)
            shown += "[" + a + "]";
        Result r = RunTool(dir_, args);
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << shown << ": " << r.err;
        EXPECT_NE(r.err.find("pelvoran profile: "), std::string::npos) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ProfileTool, HelpGoesToOut) {
    Result r = RunTool(dir_, {"help"});
    EXPECT_EQ(r.code, 0);
    // Requested help is a success on `out`, unlike the usage text of a mistake, which goes to
    // `err` with code 2.
    EXPECT_NE(r.out.find("set KEY --int N"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace pv
