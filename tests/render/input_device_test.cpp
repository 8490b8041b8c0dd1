// The pointer's frame semantics, key names, and the device services in headless runs.
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

// The expected state of the left button in one frame: down and up are edges that last a single
// frame, held is the level between them.
struct Frame {
    bool down, held, up;
};

void ExpectFrame(InputModule& in, Frame f, int frame) {
    EXPECT_EQ(in.GetMouseButtonDown(0), f.down) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButton(0), f.held) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButtonUp(0), f.up) << "frame " << frame;
}

TEST(Input, PointerDownHeldUpOverFrames) {
    InputModule in;
    // Events are injected ahead of OnFrameBegin and the checks read the state after it. In the
    // frame of the press, down and held are both true.
    in.InjectPointerDown({10, 20});
    in.OnFrameBegin();
    ExpectFrame(in, {true, true, false}, 0);
    EXPECT_EQ(in.mousePosition(), (Vec2{10, 20}));
    in.InjectPointerMove({30, 40});
    in.OnFrameBegin();
    ExpectFrame(in, {false, true, false}, 1);
    EXPECT_EQ(in.mousePosition(), (Vec2{30, 40}));
    // In the frame of the release, up is true and held is already false; the next frame, with no
    // events, clears up as well.
    in.InjectPointerUp({35, 45});
    in.OnFrameBegin();
    ExpectFrame(in, {false, false, true}, 2);
    in.OnFrameBegin();
    ExpectFrame(in, {false, false, false}, 3);
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST(Input, QuickTapInOneFrameIsSpreadOverTwo) {
    InputModule in;
    // Two whole taps are queued before a single frame begins. Shown all at once, a press and its
    // release would cancel out, and code that polls the held state would miss them.
    in.InjectPointerDown({1, 1});
    in.InjectPointerMove({2, 2});
    in.InjectPointerUp({3, 3});
    in.InjectPointerDown({4, 4});
    in.InjectPointerUp({5, 5});
    // Each press and each release gets its own frame, in the order injected: two taps take four
    // frames, and the fifth is idle.
    Frame expected[] = {{true, true, false},
                        {false, false, true},
                        {true, true, false},
                        {false, false, true},
                        {false, false, false}};
    for (int i = 0; i < 5; ++i) {
        in.OnFrameBegin();
        ExpectFrame(in, expected[i], i);
    }
    // Once the queue has played out, the pointer rests where the last event put it.
    EXPECT_EQ(in.mousePosition(), (Vec2{5, 5}));
}

TEST(Input, KeysByNameIgnoringCaseAndSpaces) {
    InputModule in;
    // The key is pressed under one spelling and asked for under others; case and spaces make no
    // difference on either side.
    in.InjectKey("Left Shift", true);
    in.OnFrameBegin();
    EXPECT_TRUE(in.GetKey("leftshift"));
    EXPECT_TRUE(in.GetKeyDown("LEFT SHIFT"));
    EXPECT_FALSE(in.GetKey("Space"));
    // With no new event the key stays held, but its down edge is over.
    in.OnFrameBegin();
    EXPECT_TRUE(in.GetKey("Left Shift"));
    EXPECT_FALSE(in.GetKeyDown("Left Shift"));
    in.InjectKey("left shift", false);
    in.OnFrameBegin();
    EXPECT_FALSE(in.GetKey("Left Shift"));
    EXPECT_TRUE(in.GetKeyUp("Left Shift"));
}

TEST(Input, ReleaseAllLiftsThePointerAndKeys) {
    InputModule in;
    in.InjectPointerDown({1, 1});
    in.InjectKey("A", true);
    in.OnFrameBegin();
    // Called after the frame has begun; the release is checked in the next frame, where the
    // pointer gives an ordinary up edge.
    in.ReleaseAll();
    in.OnFrameBegin();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetKey("A"));
}

TEST(Device, HeadlessServicesBecomeEventLines) {
    RenderWorld rw;
    World& w = *rw.world;
    // Recording is switched on ahead of the calls, because the test reads their effects back from
    // the recorded lines.
    w.events().SetRecording(true);
    auto* d = w.GetModule<DeviceModule>();
    ASSERT_NE(d, nullptr);
    d->OpenURL("mailto:help@example.org?subject=Hi");
    d->SetClipboardText("token-123");
    d->ShowToast("Not enough gold");
    const auto& lines = w.events().recorded();
    // The lines are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "open_url");
    EXPECT_EQ(lines[0]["url"], "mailto:help@example.org?subject=Hi");
    EXPECT_EQ(lines[1]["kind"], "clipboard");
    EXPECT_EQ(lines[1]["text"], "token-123");
    EXPECT_EQ(lines[2]["kind"], "toast");
    EXPECT_EQ(d->CurrentToast(), "Not enough gold");
    // 130 steps of 1/60 s make about 2.17 s of world time, just enough for the toast to run out.
    for (int i = 0; i < 130; ++i)
        w.Step(1.0 / 60);  // about two seconds later it is gone
    EXPECT_EQ(d->CurrentToast(), "");
}

TEST(Device, SettingsForReachabilitySafeAreaAndDate) {
    PlatformConfig c = HeadlessConfig();
    // The safe area is given as x, y, width, height, so 40 is the top inset and 880 the height.
    // The date is a leap day, which must come through unchanged.
    c.settings = {{"device", {{"online", false}, {"safeArea", {0, 40, 540, 880}}, {"date", "2024-02-29"}}}};
    RenderWorld rw(c);
    auto* d = rw.world->GetModule<DeviceModule>();
    EXPECT_FALSE(d->online());
    ScreenRect s = d->safeArea();
    EXPECT_FLOAT_EQ(s.y, 40);
    EXPECT_FLOAT_EQ(s.height, 880);
    DeviceDate date = d->Today();
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 29);

    // Without device settings the services fall back to being online, with a safe area as large as
    // the screen.
    RenderWorld plain;
    auto* p = plain.world->GetModule<DeviceModule>();
    EXPECT_TRUE(p->online());
    plain.world->Step(1.0 / 60);
    ScreenRect full = p->safeArea();
    EXPECT_FLOAT_EQ(full.width, p->screenWidth());
    EXPECT_FLOAT_EQ(full.height, p->screenHeight());
    EXPECT_EQ(p->platformName(), "Linux");
}

}  // namespace
}  // namespace pv::test
