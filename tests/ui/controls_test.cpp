// Buttons, drop-downs, scroll lists and taps, driven through the input module like a finger.
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

// Drives buttons, drop-downs and scroll lists with simulated pointer input and checks the events
// and state that result. Tests build controls on a canvas, step a frame, then press, move and
// release at canvas coordinates or call TapUiObject, which reports whether a tap on an object got
// through. Listeners count clicks or record changes, so a test can tell an event that never came
// from one that came twice.
struct Receiver : Component, UiMessageReceiver {
    std::vector<std::pair<std::string, nlohmann::json>> got;
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override {
        if (method != "Record") return false;
        got.emplace_back(std::string(method), arg);
        return true;
    }
};

struct ButtonScene : UiWorld {
    Object* canvas = MakeCanvas();
    Object* obj = Box("Play", canvas, {0, 0}, {300, 120});
    Button* button = obj->AddComponent<Button>();
    int clicks = 0, presses = 0, releases = 0;
    ButtonScene() {
        button->onClick.AddListener([this] { ++clicks; });
        button->onPressed.AddListener([this] { ++presses; });
        button->onReleased.AddListener([this] { ++releases; });
        world.Step(1.0 / 60);
    }
    // The button is 300 by 120 around this point, so it covers x 390 to 690 and y 900 to 1020. By
    // that measure (660, 1000) is on it and (540, 1200) is not.
    Vec2 centre{540, 960};
};

TEST(Button, ClickNeedsPressAndReleaseOnTheButton) {
    struct Case {
        Vec2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, 1},   // tap
        {{540, 960}, {660, 1000}, 1},  // still inside on release
        {{540, 960}, {540, 1200}, 0},  // slid off
        {{540, 1200}, {540, 960}, 0},  // pressed elsewhere
    };
    for (const Case& c : cases) {
        ButtonScene s;
        s.Press(c.press);
        s.Move(c.release);
        s.Release(c.release);
        EXPECT_EQ(s.clicks, c.clicks) << c.press.y << " -> " << c.release.y;
    }
}

TEST(Button, PressAndReleaseEventsAndVisualState) {
    ButtonScene s;
    auto* image = s.obj->GetComponent<Image>();
    s.Press(s.centre);
    EXPECT_EQ(s.presses, 1);
    EXPECT_TRUE(s.button->pressed());
    EXPECT_LT(image->stateTint.r, 1.0f);
    EXPECT_FLOAT_EQ(s.button->VisualScale(), 0.95f);
    s.Move({540, 1300});  // off the button: looks released, still held
    EXPECT_FALSE(s.button->pressed());
    // Sliding off ends the pressed look but not the press itself; the released event waits for the
    // finger to lift and then comes without a click.
    EXPECT_EQ(s.releases, 0);
    s.Release({540, 1300});
    EXPECT_EQ(s.releases, 1);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FLOAT_EQ(image->stateTint.r, 1.0f);
}

TEST(Button, NotInteractableIgnoresThePointerAndLooksDisabled) {
    ButtonScene s;
    s.button->SetInteractable(false);
    s.Click(s.centre);
    // The counters never go down, so a sum of 0 shows that none of the three events fired.
    EXPECT_EQ(s.clicks + s.presses + s.releases, 0);
    EXPECT_LT(s.obj->GetComponent<Image>()->stateTint.a, 1.0f);
    s.button->SetInteractable(true);
    s.Click(s.centre);
    EXPECT_EQ(s.clicks, 1);
    // A CanvasGroup above that is not interactable switches it off as well.
    s.canvas->AddComponent<CanvasGroup>()->interactable = false;
    s.Click(s.centre);
    EXPECT_EQ(s.clicks, 1);
}

TEST(Button, RemoveAllListenersKeepsSceneBoundCallsAndAddListenerReplaces) {
    ButtonScene s;
    Object* menu = s.world.CreateObject("Menu");
    auto* receiver = menu->AddComponent<Receiver>();
    // An entry in calls names an object, a method and an argument, and is kept apart from
    // listeners added in code. RemoveAllListeners drops the scene's click counter, so clicks stays
    // 0, while Record still arrives with 5.
    s.button->onClick.calls.push_back({Ref<Object>(menu), "Record", 5});
    s.button->onClick.RemoveAllListeners();
    int second = 0;
    s.button->onClick.AddListener([&] { ++second; });
    s.Click(s.centre);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].second, 5);
}

TEST(Button, HandlerMayDestroyTheButton) {
    ButtonScene s;
    int after = 0;
    // Runs between the scene's own counter and the next listener. Afterwards s.obj and s.button
    // point to destroyed objects and must not be used, so the second click is aimed at a position.
    s.button->onClick.AddListener([&] { s.world.DestroyImmediate(s.obj); });
    s.button->onClick.AddListener([&] { ++after; });
    s.Click(s.centre);
    EXPECT_EQ(after, 1);  // handlers are a copy: the rest still run
    s.Click(s.centre);    // nothing there any more
    EXPECT_EQ(s.clicks, 1);
}

TEST(Button, PointerStaysGlobalAndIsPointerOverUiTellsWhere) {
    ButtonScene s;
    // Injected in screen coordinates and followed by one frame, so the checks below look at the
    // very frame in which the press arrives.
    s.input->InjectPointerDown(s.ui->UiToScreen(s.centre));
    s.world.Step(1.0 / 60);
    EXPECT_TRUE(s.input->GetMouseButtonDown(0));  // game code still sees the press
    EXPECT_TRUE(IsPointerOverUi(s.world));
    s.Move({100, 100});
    EXPECT_FALSE(IsPointerOverUi(s.world));
}

struct DropdownScene : UiWorld {
    Object* canvas = MakeCanvas();
    Object* obj = Box("Lang", canvas, {0, 300}, {400, 90});
    Dropdown* dd = obj->AddComponent<Dropdown>();
    Label* caption = nullptr;
    std::vector<int> changes;
    DropdownScene() {
        Object* cap = world.CreateObject("Caption", obj);
        Rect(cap, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        caption = cap->AddComponent<Label>();
        dd->captionText.Reset(caption);
        dd->options = {"English", "Tiếng Việt", "日本語"};
        dd->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        world.Step(1.0 / 60);
    }
};

TEST(Dropdown, SettingTheIndexNotifiesOnlyOnChangeAndClamps) {
    DropdownScene s;
    EXPECT_EQ(s.caption->text, "English");
    s.dd->SetValue(0);
    s.dd->SetValue(2);
    s.dd->SetValue(2);
    s.dd->SetValue(9);  // clamped to 2: no change
    s.dd->SetValueWithoutNotify(1);
    // The one event is the change from 0 to 2. Setting 0 at the start, 2 again and 9 changes
    // nothing, and SetValueWithoutNotify moves the value and the caption to 1 silently.
    EXPECT_EQ(s.changes, std::vector<int>{2});
    EXPECT_EQ(s.dd->value(), 1);
    EXPECT_EQ(s.caption->text, "Tiếng Việt");
}

TEST(Dropdown, TapOpensTheListAndAnItemChoosesAndCloses) {
    DropdownScene s;
    EXPECT_TRUE(TapUiObject(s.world, s.obj));
    ASSERT_TRUE(s.dd->IsExpanded());
    Object* item = s.obj->FindInChildren("Item 2");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(TapUiObject(s.world, item));
    EXPECT_FALSE(s.dd->IsExpanded());
    EXPECT_EQ(s.changes, std::vector<int>{2});
    EXPECT_EQ(s.caption->text, "日本語");
    s.world.Step(1.0 / 60);
    EXPECT_EQ(s.obj->FindInChildren("Dropdown List"), nullptr);  // destroyed at the end of the frame
}

TEST(Dropdown, ListCoversWhatIsBelowItAndATapOutsideCloses) {
    DropdownScene s;
    // Sits just below the drop-down: it spans y 1115 to 1205 and the drop-down 1215 to 1305, so
    // the open list covers it.
    Object* under = s.Box("Under", s.canvas, {0, 200}, {400, 90});
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    s.world.Step(1.0 / 60);
    s.Click({540, 960 + 300});  // open
    ASSERT_TRUE(s.dd->IsExpanded());
    EXPECT_FALSE(TapUiObject(s.world, under));  // the open list lies over it
    s.Click({100, 100});  // outside: the blocker closes the list and nothing else is hit
    EXPECT_FALSE(s.dd->IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(s.changes.empty());
}

TEST(Dropdown, ALongListStaysOnTheScreenAndScrollsToEveryOption) {
    UiWorld s;
    Object* canvas = s.MakeCanvas();
    Object* obj = s.Box("Lang", canvas, {0, 0}, {400, 90});
    auto* dd = obj->AddComponent<Dropdown>();
    dd->itemHeight = 96;
    // Eleven items of 96 need 1056 units, but the drop-down spans y 915 to 1005, which leaves 915
    // below it and as much above on a screen 1920 high. The list cannot fit and has to scroll.
    for (int i = 0; i < 11; ++i)
        dd->options.push_back("Language " + std::to_string(i));
    s.world.Step(1.0 / 60);
    auto openList = [&] {
        EXPECT_TRUE(TapUiObject(s.world, obj));
        Object* list = obj->FindInChildren("Dropdown List");
        EXPECT_NE(list, nullptr);
        // This lambda returns a value, so it cannot use ASSERT, which returns nothing; an empty
        // rectangle stands in when no list was found.
        RectF r = list ? list->GetComponent<RectTransform>()->WorldRect() : RectF{};
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, 1920.5f);
        return r;
    };
    auto dragList = [&](const RectF& r, float dy) {
        Vec2 from{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        s.Press(from);
        // Moves in six equal parts, 100 units each for a drag of 600, and then gives the list a
        // second to come to rest.
        for (int k = 1; k <= 6; ++k)
            s.Move({from.x, from.y + dy * static_cast<float>(k) / 6});
        s.Release({from.x, from.y + dy});
        s.StepSeconds(1.0);
    };

    RectF list = openList();
    EXPECT_LT(list.h, 11 * 96.0f);                                       // clipped to the room it has
    EXPECT_FALSE(TapUiObject(s.world, obj->FindInChildren("Item 10")));  // out of view until scrolled
    dragList(list, 600);
    ASSERT_TRUE(TapUiObject(s.world, obj->FindInChildren("Item 10")));
    EXPECT_EQ(dd->value(), 10);

    // Opened again it starts at the chosen option, and the first one is still within reach.
    s.world.Step(1.0 / 60);
    list = openList();
    RectF chosen = obj->FindInChildren("Item 10")->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GE(chosen.y, list.y - 0.5f);
    EXPECT_LE(chosen.y + chosen.h, list.y + list.h + 0.5f);
    dragList(list, -900);
    ASSERT_TRUE(TapUiObject(s.world, obj->FindInChildren("Item 0")));
    EXPECT_EQ(dd->value(), 0);
}

TEST(TapUiObject, RefusesWhatAFingerCouldNotTap) {
    ButtonScene s;
    Object* label = s.world.CreateObject("Text", s.canvas);
    UiWorld::Rect(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {100, 100});
    label->AddComponent<Image>();
    s.world.Step(1.0 / 60);
    EXPECT_TRUE(TapUiObject(s.world, s.obj));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(TapUiObject(s.world, label));    // not a control
    EXPECT_FALSE(TapUiObject(s.world, nullptr));  // no such object
    s.button->interactable = false;
    EXPECT_FALSE(TapUiObject(s.world, s.obj));
    s.button->interactable = true;
    Object* cover = s.Box("Lock", s.canvas, {0, 0}, {400, 200});  // drawn later, so on top
    s.world.Step(1.0 / 60);
    EXPECT_FALSE(TapUiObject(s.world, s.obj));
    cover->SetActive(false);
    EXPECT_TRUE(TapUiObject(s.world, s.obj));
    s.obj->SetActive(false);
    EXPECT_FALSE(TapUiObject(s.world, s.obj));
    // One click came from the first tap and one after the cover was hidden; the refused taps added
    // none.
    EXPECT_EQ(s.clicks, 2);
    // A child of the button (its label) taps the button.
    s.obj->SetActive(true);
    Object* child = s.world.CreateObject("Caption", s.obj);
    UiWorld::Rect(child, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_TRUE(TapUiObject(s.world, child));
    EXPECT_EQ(s.clicks, 3);
}

TEST(ScrollRect, DragMovesTheContentWithinBoundsAndCancelsTheButtonClick) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* view = w.Box("View", canvas, {0, 0}, {600, 400});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Without inertia the content stops where the drag leaves it, so its offset can be compared
    // with the finger's travel.
    scroll->inertia = false;
    Object* content = w.world.CreateObject("Content", view);
    // Anchored and pivoted at the top edge of the view, so anchoredPosition().y starts at 0 and
    // equals the distance scrolled. The height of 0 given here is replaced by the layout group,
    // which fits it to ten rows of 100.
    auto* crt = UiWorld::Rect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* col = content->AddComponent<VerticalLayoutGroup>();
    col->fitContentHeight = true;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Object* row = w.Box("Row " + std::to_string(i), content, {0, 0}, {600, 100});
        row->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    }
    scroll->content.Reset(crt);
    w.world.Step(1.0 / 60);
    EXPECT_NEAR(crt->size().y, 1000, 1e-3f);
    // Rows below the viewport are clipped away: a tap cannot reach them.
    EXPECT_FALSE(TapUiObject(w.world, content->FindInChildren("Row 6")));

    // The press lands on the button of Row 2. The finger then travels 300, so the content moves by
    // 300 and the press must not turn into a click.
    w.Press({540, 900});
    for (float y = 900; y <= 1200; y += 50)
        w.Move({540, y});
    w.Release({540, 1200});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(crt->anchoredPosition().y, 300, 1.0f);
    // Dragging far past the end stops at the last row.
    w.Press({540, 900});
    for (float y = 900; y <= 1800; y += 100)
        w.Move({540, y});
    w.Release({540, 1800});
    w.StepSeconds(1.0);
    // Content of 1000 in a view of 400 leaves 600 to scroll, although the two drags add up to
    // 1200. Row 9 now lies at the bottom of the view, and the tap on it is the first click
    // counted.
    EXPECT_NEAR(crt->anchoredPosition().y, 600, 1e-3f);
    EXPECT_TRUE(TapUiObject(w.world, content->FindInChildren("Row 9")));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pv::test
