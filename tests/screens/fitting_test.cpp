// Screen fitting arithmetic on the screens the game meets: phones, a tall phone, a tablet.
#include <gtest/gtest.h>

#include "platform/device/device_module.h"
#include "screens/bg_scaler.h"
#include "screens/obj_scaler.h"
#include "screens/safe_area.h"
#include "screens/scaler_ui.h"

namespace pv {
namespace {

TEST(Fitting, ObjectRatioAndUiBlendPerScreen) {
    struct Case {
        float w, h;
        float ratio;
        float blend;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, 0},       // the reference: w = h = 1 falls to the last rule
        {1440, 2560, 1.0f, 0},       // w = h = 1.333
        {1080, 2400, 0.8f, 0},       // w = 1, h = 1.25
        {1536, 2048, 4.0f / 3, 1},   // w = 1.422, h = 1.067: relatively wider than the reference
        {720, 1280, 1.0f, 0},        // w = h < 1
        {1080, 1620, 1.185185f, 1},  // w = 1, h < 1
        {900, 1920, 0.833333f, 0},   // w < 1, h = 1
        {1200, 1920, 1.111111f, 1},  // w > 1, h = 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto fit = ObjectFitFor(c.w, c.h, 1080, 1920);
        ASSERT_TRUE(fit);
        EXPECT_NEAR(fit->ratio, c.ratio, 1e-4f);
        EXPECT_NEAR(fit->ratioW, 1080 / c.w, 1e-6f);
        EXPECT_NEAR(fit->ratioH, 1920 / c.h, 1e-6f);
        EXPECT_EQ(MatchBlendFor(c.w, c.h, 1080, 1920), c.blend);
    }
}

TEST(Fitting, LandscapeBaseUsesTheInverseRatio) {
    auto fit = ObjectFitFor(2400, 1080, 1920, 1080);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->ratio, 0.8f, 1e-6f);
}

TEST(Fitting, EmptyScreenChangesNothing) {
    EXPECT_FALSE(ObjectFitFor(0, 1920, 1080, 1920));
    EXPECT_FALSE(ObjectFitFor(1080, 0, 1080, 1920));
    EXPECT_FALSE(BackgroundFillScale(0, 1920, 5, {1, 1}, 1));
    EXPECT_FALSE(BackgroundFillScale(1080, 1920, 5, {0, 2}, 1));
    EXPECT_FALSE(SafeAreaAnchors({0, 0, 10, 10}, 0, 0));
}

TEST(Fitting, BackgroundCoversTheVisibleWorld) {
    // Half-height 5 on a 1080 × 2400 screen shows 4.5 × 10 units; a 9 × 16 sprite must shrink to it.
    auto s = BackgroundFillScale(1080, 2400, 5, {9, 16}, 0.7f);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->x * 9, 10.0f * 1080 / 2400, 1e-5f);
    EXPECT_NEAR(s->y * 16, 10.0f, 1e-5f);
    EXPECT_EQ(s->z, 0.7f);
}

TEST(Fitting, SafeAreaAnchors) {
    struct Case {
        ScreenRect safe;
        float w, h;
        Vec2 min, max;
    };
    const Case cases[] = {
        {{0, 0, 1080, 1920}, 1080, 1920, {0, 0}, {1, 1}},
        {{0, 102, 1080, 2196}, 1080, 2400, {0, 0.0425f}, {1, 0.9575f}},
        {{60, 0, 2280, 1080}, 2400, 1080, {0.025f, 0}, {0.975f, 1}},
    };
    for (const auto& c : cases) {
        auto a = SafeAreaAnchors(c.safe, c.w, c.h);
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->min.x, c.min.x, 1e-6f);
        EXPECT_NEAR(a->min.y, c.min.y, 1e-6f);
        EXPECT_NEAR(a->max.x, c.max.x, 1e-6f);
        EXPECT_NEAR(a->max.y, c.max.y, 1e-6f);
    }
}

}  // namespace
}  // namespace pv
