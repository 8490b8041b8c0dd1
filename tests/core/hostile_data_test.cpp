// Data files that try to break the loader: numbers out of range, deep nesting, paths out of the data
// folder, malformed text. Each is refused with an error naming file, object and field, never a crash.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/event_log.h"
#include "platform/core/time_state.h"
#include "platform/core/utf8.h"
#include "platform/data/loader.h"

using namespace pv;

namespace {

// Gives the data loader documents and paths it must refuse and searches the error text for the
// place and the reason, then checks how malformed UTF-8 is repaired, cut and logged. Hive is the
// component under test: its Fields method declares numbers with ranges, a vector, a list and an
// object reference. The HostileData fixture registers it under the type name the JSON uses, and
// BuildError runs a build that has to fail and returns its message.
class Hive : public Component {
public:
    int bees = 0;
    float countdown = 7;
    Vec2 size;
    std::vector<int> counts;
    Ref<Object> prefab;
    void Fields(FieldVisitor& f) override {
        f("bees", bees, FieldRange{0, 200});
        f("countdown", countdown, FieldRange{1, 600});
        f("size", size);
        f("counts", counts, FieldRange{0, 3});
        f("prefab", prefab);
    }
};

struct HostileData : ::testing::Test {
    World world;
    DataLoader loader{world, PV_TEST_DATA_DIR};
    // Registration has to come before the first build, since the documents name the component by
    // this string.
    void SetUp() override { world.types().Add<Hive>("Hive"); }
    // The document is already parsed, so "level.json" is only the name the error should carry. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    std::string BuildError(const nlohmann::json& doc) {
        LoadedScene out;
        std::string error;
        EXPECT_FALSE(loader.Build(doc, "level.json", out, error));
        return error;
    }
};

// The values fail for different reasons. 1e9 fits an int but not the range; 1e300 does not fit an
// int at all, so it has to be checked before it is converted; 2.5 is within the range but not
// whole. In the list, the second element alone is at fault: the range applies to the elements.
TEST_F(HostileData, NumbersOutsideWhatTheGameCanUseAreRefusedByName) {
    struct Case {
        const char* component;  // the Hive component's JSON
        const char* field;
        const char* says;
    } cases[] = {
        {R"({"type": "Hive", "bees": 100000})", "bees", "outside 0 to 200"},
        {R"({"type": "Hive", "bees": 1e9})", "bees", "outside"},
        {R"({"type": "Hive", "bees": 1e300})", "bees", "outside"},
        {R"({"type": "Hive", "bees": -1})", "bees", "outside"},
        {R"({"type": "Hive", "bees": 2.5})", "bees", "whole number"},
        {R"({"type": "Hive", "bees": "many"})", "bees", "expected a number"},
        {R"({"type": "Hive", "countdown": 0})", "countdown", "outside 1 to 600"},
        {R"({"type": "Hive", "countdown": -1})", "countdown", "outside"},
        {R"({"type": "Hive", "size": [1e300, 1]})", "size", "out of range"},
        {R"({"type": "Hive", "counts": [1, 99999999999]})", "counts", "outside 0 to 3"},
    };
    for (const auto& c : cases) {
        // The component sits on a child object so that the error has to give the path "Level/Hive
        // 1" and not just a name.
        nlohmann::json doc = nlohmann::json::parse(R"({"name": "Level", "children": [{"name": "Hive 1"}]})");
        doc["children"][0]["components"] = nlohmann::json::array({nlohmann::json::parse(c.component)});
        std::string error = BuildError(doc);
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Level/Hive 1"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("field '") + c.field + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // These values lie exactly on the limits, which belong to the range: 200 bees, a countdown of
    // 1, counts of 0 and 3.
    nlohmann::json fine = nlohmann::json::parse(
        R"({"name": "Level", "components": [{"type": "Hive", "bees": 200, "countdown": 1, "counts": [0, 3]}]})");
    LoadedScene out;
    std::string error;
    EXPECT_TRUE(loader.Build(fine, "level.json", out, error)) << error;
}

TEST_F(HostileData, ObjectPositionsOutsideAFloatAreRefused) {
    // 1e39 is an ordinary double, but the largest float is about 3.4e38.
    std::string error = BuildError(nlohmann::json::parse(R"({"name": "Far", "position": [1e39, 0, 0]})"));
    EXPECT_NE(error.find("Far"), std::string::npos) << error;
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

TEST_F(HostileData, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    nlohmann::json doc = {{"name", "N"}};
    nlohmann::json* at = &doc;
    for (int i = 0; i < 30000; ++i) {
        (*at)["children"] = nlohmann::json::array();
        (*at)["children"].push_back({{"name", "N"}});
        // Taken after the push_back, which may move the array's elements. Later rounds change only
        // the deeper node, so the pointers followed so far stay good.
        at = &(*at)["children"][0];
    }
    std::string error = BuildError(doc);
    // The message may hold a very long object path, so a failure prints just its start.
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 200);
}

TEST_F(HostileData, DataPathsStayInsideTheDataFolder) {
    // The form of the path decides, not where it ends up: "levels/./001" would stay inside the
    // folder and is refused all the same. Absolute paths, ".." and backslashes are refused too.
    const char* names[] = {"/etc/passwd", "/tmp/x/y", "levels/../../x", "levels/./001", "a/..\\b"};
    for (const char* name : names) {
        std::string error;
        EXPECT_EQ(loader.Template(name, error), nullptr) << name;
        EXPECT_NE(error.find("leaves the data folder"), std::string::npos) << name << ": " << error;
        EXPECT_FALSE(IsConfinedDataPath(name)) << name;
    }
    EXPECT_TRUE(IsConfinedDataPath("levels/normal/001.json"));
    EXPECT_TRUE(IsConfinedDataPath("templates/ball.json"));
}

TEST(Utf8, RepairAndCutKeepWholeCharacters) {
    struct Case {
        std::string in;
        size_t max;
        std::string repaired, cut;
    } cases[] = {
        {"abc", 2, "abc", "ab"},
        {"\xff\xfe{", 10, "\xEF\xBF\xBD\xEF\xBF\xBD{", "\xEF\xBF\xBD\xEF\xBF\xBD{"},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9llo", "h"},  // é is two bytes: never half of it
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 4, "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0"},
        {"\xF0\x9F\x90\x9D!", 3, "\xF0\x9F\x90\x9D!", ""},
        {"\xC0\xAF", 8, "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", 9, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE4\xBD", 8, "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
    };
    for (const auto& c : cases) {
        // In these cases every byte that belongs to no valid character becomes its own replacement
        // character of three bytes: the two bytes of an overlong form give two, the three of an
        // encoded surrogate give three.
        EXPECT_EQ(ToValidUtf8(c.in), c.repaired) << c.in;
        EXPECT_TRUE(IsValidUtf8(ToValidUtf8(c.in)));
        // The limit counts bytes of the repaired text. With a limit of 2, "h" fits but the é after
        // it would end at byte 3, so it is left out whole; a four-byte character under a limit of
        // 3 leaves nothing.
        std::string cut = TruncateUtf8(c.in, c.max);
        EXPECT_EQ(cut, c.cut) << c.in;
        EXPECT_LE(cut.size(), std::max(c.max, c.cut.size()));
    }
}

TEST(Utf8, EventLinesWithMalformedTextAreWrittenNotAborted) {
    TimeState time;
    EventLog log(time);
    std::ostringstream out;
    log.SetSink(&out);
    log.SetRecording(true);
    // Malformed bytes stand in a plain value, in a nested key and in a nested value, so the repair
    // has to reach all levels and the keys as well.
    log.Emit("log", {{"text", "level.json: parse error at \xff\xfe"}, {"nested", {{"k\xc3", {"\xe2\x82"}}}}});
    std::string line = out.str();
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(IsValidUtf8(line)) << line;
    auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["text"], "level.json: parse error at \xEF\xBF\xBD\xEF\xBF\xBD");
    // The JSON library's dump throws on invalid UTF-8 by default, so the recorded copy has to be
    // repaired as well as the written line.
    EXPECT_NO_THROW(log.recorded().back().dump());
}

}  // namespace
