// What the ad stand-in shows, read back from offscreen frames: the full-screen ad with its close button,
// the close button's tap, and the banner strip.
#include <SDL.h>

#include "platform/input/input_module.h"
#include "platform/render/register.h"
#include "platform/render/render_module.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_overlay.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

struct Pixel {
    Uint8 r, g, b;
};

// The pixel at a reference point (1080 x 1920, y up) of a 540 x 960 offscreen frame.
Pixel At(World& w, Vec2 ref) {
    SDL_Surface* s = w.GetModule<RenderModule>()->RenderOffscreen(540, 960);
    EXPECT_NE(s, nullptr);
    if (!s) return {0, 0, 0};
    // Halves the reference point and flips y, because surface rows run downwards: {20, 20} becomes
    // column 10, row 950. A point with y of 0 would give row 960, one past the last row, so
    // callers must stay above it.
    int x = static_cast<int>(ref.x / 2), y = static_cast<int>((1920 - ref.y) / 2);
    // Starts at zero because the copy fills only as many bytes as the format has per pixel.
    Uint32 v = 0;
    SDL_LockSurface(s);
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Pixel p{};
    SDL_GetRGB(v, s->format, &p.r, &p.g, &p.b);
    return p;
}

// A world with rendering and services whose ads load without delay and count down for two seconds,
// which is 120 of the frames that Frames steps. The SDK is given its key and initialized, and one
// frame has run, before a test makes its first request.
class OverlayWorld {
public:
    OverlayWorld() {
        config.headless = true;
        config.saveDir = FreshDir("overlay");
        config.settings = {{"ads", {{"loadDelay", 0}, {"showSeconds", 2}}}};
        world.deterministic = true;
        // Recording is switched on before the services are installed, so tests can look for ad
        // events from the very start.
        world.events().SetRecording(true);
        InstallRender(world, config);
        InstallServices(world, config);
        ads = world.GetModule<AdMediation>();
        ads->SetSdkKey(ads->settings().sdkKey);
        ads->InitializeSdk();
        world.Step(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60);
    }

    PlatformConfig config;
    World world{3};
    AdMediation* ads = nullptr;
};

// Counted from ShowInterstitial, the countdown ends at frame 120 and the automatic tap comes about
// 30 frames later. The test looks at frame 1 (covered, no button), frame 126 (button shown, ad
// still up) and frame 156 (ad gone), so a change to showSeconds or to the tap delay means choosing
// new frame counts.
TEST(AdOverlay, DrawsTheInterstitialAndItsCloseButtonAfterTheCountdown) {
    OverlayWorld s;
    const std::string unit = s.ads->settings().interstitialId;
    s.ads->LoadInterstitial(unit);
    s.Frames(2);
    // Inside the button, clear of its "X".
    Vec2 close = {AdOverlay::CloseButtonRect().x + 15, AdOverlay::CloseButtonRect().y + 15};
    // Taken before the ad appears, as the reference for the last check that closing it restores
    // the picture.
    Pixel before = At(s.world, close);
    s.ads->ShowInterstitial(unit);
    s.Frames(1);
    Pixel dim = At(s.world, close);
    EXPECT_LT(dim.r + dim.g + dim.b, 100) << "covered, and no close button during the countdown";
    EXPECT_FALSE(s.ads->CanClose());
    // The headless stand-in taps the button half a second after it appears.
    s.Frames(125);
    ASSERT_NE(s.ads->showing(), nullptr);
    Pixel button = At(s.world, close);
    EXPECT_GT(button.r + button.g + button.b, 600) << "the light close button";
    std::string error;
    EXPECT_TRUE(SaveScreenshot(s.world, (s.config.saveDir / "interstitial.png").string(), error)) << error;
    s.Frames(30);
    EXPECT_EQ(s.ads->showing(), nullptr);
    Pixel after = At(s.world, close);
    EXPECT_EQ(after.r + after.g + after.b, before.r + before.g + before.b);
}

// Ten frames are about 0.17 seconds, well short of the two-second countdown, so this close must
// come from the injected tap and must not earn the reward.
TEST(AdOverlay, TappingTheCloseButtonClosesARewardedAdEarly) {
    OverlayWorld s;
    const std::string unit = s.ads->settings().rewardedId;
    s.ads->LoadRewardedAd(unit);
    s.Frames(2);
    s.ads->ShowRewardedAd(unit);
    s.Frames(10);
    auto* render = s.world.GetModule<RenderModule>();
    Vec2 ref = {AdOverlay::CloseButtonRect().x + 70, AdOverlay::CloseButtonRect().y + 70};
    // Pointer events take screen coordinates while the button's rectangle is in reference units,
    // so the point has to go through the current view first.
    Vec2 screen = render->ScreenView().ReferenceToScreen(ref);
    // What the game underneath reads of the pointer.
    struct Probe : Component {
        // Each frame adds 0 or 1 to these counters, so a tap that reaches the game shows up as one
        // down and one up.
        int downs = 0, ups = 0, held = 0;
        void Update() override {
            auto* in = world().GetModule<InputModule>();
            downs += in->GetMouseButtonDown(0), ups += in->GetMouseButtonUp(0), held += in->GetMouseButton(0);
        }
    };
    auto* probe = s.world.CreateObject("Game")->AddComponent<Probe>();
    // Press and release are both injected before the next frame is stepped, so the input module
    // has to deliver a complete tap from one batch.
    s.world.GetModule<InputModule>()->InjectPointerDown(screen);
    s.world.GetModule<InputModule>()->InjectPointerUp(screen);
    s.Frames(3);
    EXPECT_EQ(s.ads->showing(), nullptr);
    EXPECT_EQ(probe->downs + probe->ups + probe->held, 0) << "the tap on the ad reached the game";
    // With the ad gone, the next tap is the game's again.
    s.world.GetModule<InputModule>()->InjectPointerDown(screen);
    s.world.GetModule<InputModule>()->InjectPointerUp(screen);
    s.Frames(3);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    bool rewarded = false;
    // Searches the whole recording, so a reward event at any moment of the test would be found.
    for (auto& l : s.world.events().recorded())
        rewarded |= l["kind"] == "ad" && l["action"] == "reward";
    EXPECT_FALSE(rewarded);
}

TEST(AdOverlay, TheBannerIsAStripAtTheBottomInItsColour) {
    OverlayWorld s;
    const std::string unit = s.ads->settings().bannerId;
    s.ads->CreateBanner(unit);
    s.ads->SetBannerBackgroundColor(unit, Color{1, 0, 0, 1});
    s.ads->ShowBanner(unit);
    s.Frames(2);
    ASSERT_TRUE(s.ads->bannerVisible());
    // The point lies near the bottom left corner, where only a strip reaching that far can paint
    // it red.
    Pixel strip = At(s.world, {20, 20});
    EXPECT_GT(strip.r, 200);
    EXPECT_LT(strip.g, 30);
    std::string error;
    EXPECT_TRUE(SaveScreenshot(s.world, (s.config.saveDir / "banner.png").string(), error)) << error;
    s.ads->HideBanner(unit);
    // No frame is stepped after hiding, because At renders a new offscreen picture on each call.
    Pixel hidden = At(s.world, {20, 20});
    EXPECT_LT(hidden.r, 200);
}

// A press on the banner is the banner's: the game underneath never reads it; a press above the strip is the
// game's as before.
TEST(AdOverlay, TheBannerTakesThePressesOnIt) {
    OverlayWorld s;
    const std::string unit = s.ads->settings().bannerId;
    s.ads->CreateBanner(unit);
    s.ads->ShowBanner(unit);
    s.Frames(2);
    ASSERT_TRUE(s.ads->bannerVisible());
    struct Probe : Component {
        int downs = 0, ups = 0;
        void Update() override {
            auto* in = world().GetModule<InputModule>();
            downs += in->GetMouseButtonDown(0), ups += in->GetMouseButtonUp(0);
        }
    };
    auto* probe = s.world.CreateObject("Game")->AddComponent<Probe>();
    auto* render = s.world.GetModule<RenderModule>();
    auto* input = s.world.GetModule<InputModule>();
    // Counts banner clicks over the whole recording, so the cases below compare the count before
    // and after their tap.
    auto clicks = [&] {
        int n = 0;
        for (auto& l : s.world.events().recorded())
            n += l["kind"] == "ad" && l["action"] == "click" && l["format"] == "BANNER";
        return n;
    };
    // Exactly one side gets each tap. The points {940, 120} and {940, 200} differ only in height
    // and so place the top edge of the strip between 120 and 200.
    struct Case {
        Vec2 ref;
        int bannerClicks, gameTaps;
    } cases[] = {{{940, 120}, 1, 0}, {{540, 75}, 1, 0}, {{940, 200}, 0, 1}};
    for (const auto& c : cases) {
        // The probe and the recording live through all cases; without these starting values the
        // second case would also count the first one's tap.
        int before = clicks(), downs = probe->downs, ups = probe->ups;
        Vec2 screen = render->ScreenView().ReferenceToScreen(c.ref);
        input->InjectPointerDown(screen);
        input->InjectPointerUp(screen);
        s.Frames(3);
        EXPECT_EQ(clicks() - before, c.bannerClicks) << c.ref.x << "," << c.ref.y;
        EXPECT_EQ(probe->downs - downs, c.gameTaps) << c.ref.x << "," << c.ref.y;
        EXPECT_EQ(probe->ups - ups, c.gameTaps) << c.ref.x << "," << c.ref.y;
    }
    // A hidden banner takes nothing.
    s.ads->HideBanner(unit);
    // The same point that belonged to the banner in the first case now has to reach the game.
    int downs = probe->downs;
    input->InjectPointerDown(render->ScreenView().ReferenceToScreen({940, 120}));
    input->InjectPointerUp(render->ScreenView().ReferenceToScreen({940, 120}));
    s.Frames(3);
    EXPECT_EQ(probe->downs - downs, 1);
}

}  // namespace
}  // namespace pv::test
