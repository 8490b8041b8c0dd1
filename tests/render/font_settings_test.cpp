// Font settings from outside: faces with a bad index or a path are skipped with a logged reason.
#include <gtest/gtest.h>

#include "platform/render/font_settings.h"

using namespace pv;

namespace {

TEST(FontSettings, BadFacesAreSkippedAndPathsNeverLeaveTheSearchPath) {
    struct Case {
        const char* face;
        bool kept;
    } cases[] = {
        {R"({"file": "NotoSans-Regular.ttf", "index": 0})", true},
        {R"("DejaVuSans.ttf")", true},
        {R"({"file": "NotoSansCJK-Regular.ttc", "index": "zero"})", false},
        {R"({"file": "NotoSansCJK-Regular.ttc", "index": -1})", false},
        {R"({"file": "NotoSansCJK-Regular.ttc", "index": 1e300})", false},
        {R"({"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})", false},
        {R"({"file": "../fonts/x.ttf"})", false},
        {R"({"index": 1})", false},
        {R"(12)", false},
    };
    // Each face is the sole entry of the family "test", so one bad face cannot hide behind a good
    // one.
    for (const auto& c : cases) {
        nlohmann::json settings = {
            {"families", {{"test", nlohmann::json::array({nlohmann::json::parse(c.face)})}}}};
        FontSettings s;
        // A bad face must not throw, whether it is a bare number, lacks its file or has an index
        // such as 1e300 that no int can hold.
        ASSERT_NO_THROW(s = FontSettings::FromJson(settings, "/nonexistent")) << c.face;
        const FontFamilySpec* fam = s.Family("test");
        ASSERT_NE(fam, nullptr) << c.face;
        // The parsed chain also holds fallback faces. Their number is the first default family's
        // chain less one entry, so the subtraction leaves 1 for a kept face and 0 for a skipped
        // one.
        size_t tail = FontSettings::Defaults("/nonexistent").families.front().chain.size() - 1;
        EXPECT_EQ(fam->chain.size() - tail, c.kept ? 1u : 0u) << c.face;
    }
    FontSettings s = FontSettings::Defaults("/nonexistent");
    // These specs skip FromJson, so Resolve has to refuse absolute and parent paths by itself.
    EXPECT_TRUE(s.Resolve({"/etc/passwd", 0}).empty());
    EXPECT_TRUE(s.Resolve({"../../etc/passwd", 0}).empty());
}

}  // namespace
