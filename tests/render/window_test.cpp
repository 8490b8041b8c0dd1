// The windowed path on SDL's dummy video driver: events become pointer input, close quits, focus pauses.
#include <SDL.h>

#include <string>

#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

// Keeps every call in order, so a test can check the number and sequence of calls and not just the
// last state.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

struct WindowedTest : ::testing::Test {
    void SetUp() override {
        PlatformConfig c = HeadlessConfig();
        c.headless = false;
        rw = std::make_unique<RenderWorld>(c);
        // A null render module means that no window could be set up; skipping in SetUp also keeps
        // the test body from running.
        if (!rw->render) GTEST_SKIP() << "no window on this machine";
    }
    // Takes the event by value, so a caller can alter its own copy and push it again.
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // number on error. Nothing reaches the input module until the next Step.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    std::unique_ptr<RenderWorld> rw;
};

TEST_F(WindowedTest, MouseAndFingerBecomeThePointerInScreenPixels) {
    // A real display's own pointer events (the pointer entering the new window) mix with the pushed ones.
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    World& w = *rw->world;
    auto* in = w.GetModule<InputModule>();
    Vec2 size = rw->render->screenSize();
    int winW = 0, winH = 0;
    // Mouse events carry window coordinates, while the pointer is reported in screen pixels; the
    // two sizes can differ on a high-density display, so both are read.
    SDL_GetWindowSize(rw->render->window(), &winW, &winH);
    ASSERT_GT(winW, 0);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(rw->render->window());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // Integer division drops up to three quarters of a window unit, which the tolerance of 1.5
    // below has to absorb.
    e.button.x = winW / 4;
    e.button.y = winH / 4;
    Push(e);
    w.Step(1.0 / 60);
    EXPECT_TRUE(in->GetMouseButtonDown(0));
    // Origin bottom left: a quarter down from the top is three quarters up.
    EXPECT_NEAR(in->mousePosition().x, size.x / 4, 1.5);
    EXPECT_NEAR(in->mousePosition().y, size.y * 3 / 4, 1.5);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    // Press and release each get their own Step, so each is checked in the frame where it arrives.
    w.Step(1.0 / 60);
    EXPECT_TRUE(in->GetMouseButtonUp(0));

    // Fingers report fractions of the window; they must arrive as pixels.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Push(f);
    w.Step(1.0 / 60);
    EXPECT_TRUE(in->GetMouseButtonDown(0));
    EXPECT_NEAR(in->mousePosition().x, size.x * 0.5f, 0.5);
    // Finger y is measured from the top, so 0.25 becomes 0.75 of the height in the pointer's
    // upward axis.
    EXPECT_NEAR(in->mousePosition().y, size.y * 0.75f, 0.5);
    // A second finger does not move the primary pointer.
    f.tfinger.fingerId = 8;
    f.tfinger.x = 0.9f;
    Push(f);
    w.Step(1.0 / 60);
    EXPECT_NEAR(in->mousePosition().x, size.x * 0.5f, 0.5);
    // The first finger lifts while the second is still down, and that alone must release the
    // button.
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 7;
    Push(f);
    w.Step(1.0 / 60);
    EXPECT_TRUE(in->GetMouseButtonUp(0));
}

TEST_F(WindowedTest, FocusLossPausesAndCloseQuits) {
    World& w = *rw->world;
    auto* probe = w.CreateObject("P")->AddComponent<PauseProbe>();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(rw->render->window());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    w.Step(1.0 / 60);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    w.Step(1.0 / 60);
    // Comparing the whole list also rules out repeated calls and a stray pause call at start-up.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    // Checked before the quit event goes in, so the later true can only come from that event.
    EXPECT_FALSE(QuitRequested(w));
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    w.Step(1.0 / 60);
    EXPECT_TRUE(QuitRequested(w));
}

TEST_F(WindowedTest, SoftwareWindowShowsSpritesWhereTheCameraSays) {
    World& w = *rw->world;
    SDL_Window* window = rw->render->window();
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    // The test reads the frame back through the window surface, which is where SDL's software
    // renderer draws; with another renderer the pixels would not be found there.
    if (!(info.flags & SDL_RENDERER_SOFTWARE)) GTEST_SKIP() << "the window renderer is " << info.name;
    Camera* cam = AddMainCamera(w);
    SpriteRef square =
        rw->render->sprites().Add("test/window_square", R"(<svg xmlns="http://www.w3.org/2000/svg"
        width="100" height="100"><rect width="100" height="100" fill="#ffffff"/></svg>)");
    Object* a = w.CreateObject("A");
    // The art is 1 unit wide and scaled to 3, so its corners lie about 2.1 units from the centre
    // at any rotation. The centre probe is therefore inside, and (3, 1), 5 units to the right, is
    // outside.
    a->transform().SetPosition({-2, 1, 0});
    a->transform().SetRotation(30);
    a->transform().SetLocalScale({3, 3, 1});
    auto* sr = a->AddComponent<SpriteRenderer>();
    sr->sprite = square;
    sr->color = {1, 0, 0, 1};
    w.Step(1.0 / 60);
    // Fetched after the Step, once the frame has been drawn.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    Vec2 size = rw->render->screenSize();
    View v = cam->ViewFor(size.x, size.y);
    // Target y runs downwards like the surface's rows, so the converted point indexes the pixels
    // directly. SDL_GetRGBA decodes them by the surface's own format, so the window's channel
    // order does not matter.
    auto pixel = [&](Vec2 world) {
        Vec2 t = v.WorldToTarget(world);
        Uint32 px = 0;
        SDL_LockSurface(surface);
        std::memcpy(&px,
                    static_cast<Uint8*>(surface->pixels) + static_cast<int>(t.y) * surface->pitch +
                        static_cast<int>(t.x) * surface->format->BytesPerPixel,
                    4);
        SDL_UnlockSurface(surface);
        SDL_Color c{};
        SDL_GetRGBA(px, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    // White art multiplied by the red tint gives red 255 and blue 0, which sets it apart from the
    // background's blue of 255.
    EXPECT_EQ(pixel({-2, 1}).r, 255);
    EXPECT_EQ(pixel({-2, 1}).b, 0);
    EXPECT_EQ(pixel({3, 1}).b, 255);  // background beside it
}

}  // namespace
}  // namespace pv::test
