// Canvas scaling, anchors and layout groups on the reference and on other screens.
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

TEST(CanvasScaler, BlendOfWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{1080, 1920}, 1, 1},
        {{1080, 2400}, 0, 1},
        {{1080, 2400}, 1, 1.25f},
        {{1536, 2048}, 0, 1.4222222f},
        {{1536, 2048}, 1, 1.0666667f},
        {{1536, 2048}, 0.5f, std::sqrt(1.4222222f * 1.0666667f)},
        {{540, 960}, 0, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// A top-right badge, a bottom-stretched bar and a centred panel on three screens.
TEST(CanvasScaler, AnchorsOnPhoneAndTabletScreens) {
    struct Case {
        Vec2 screen;
        float match;
        Vec2 canvasSize;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, {1080, 1920}, 1},
        {{1080, 2400}, 0, {1080, 2400}, 1},
        {{1536, 2048}, 1, {1440, 1920}, 2048.0f / 1920.0f},
        {{1536, 2048}, 0, {1080, 1440}, 1536.0f / 1080.0f},
    };
    for (const Case& c : cases) {
        UiWorld w;
        w.ui->SetScreenOverride(c.screen);
        Object* canvas = w.MakeCanvas(c.match);
        Object* badge = w.world.CreateObject("Badge", canvas);
        auto* b = UiWorld::Rect(badge, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
        Object* bar = w.world.CreateObject("Bar", canvas);
        auto* bb = UiWorld::Rect(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 120});
        Object* panel = w.world.CreateObject("Panel", canvas);
        auto* p = UiWorld::Rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -65}, {400, 300});
        w.ui->Layout();

        std::string at =
            std::to_string(static_cast<int>(c.screen.x)) + "x" + std::to_string(static_cast<int>(c.screen.y));
        auto* cv = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f) << at;
        EXPECT_NEAR(cv->size().x, c.canvasSize.x, 0.05f) << at;
        EXPECT_NEAR(cv->size().y, c.canvasSize.y, 0.05f) << at;

        // Badge: its top-right corner 20 / 30 canvas units from the screen's top-right corner.
        RectF br = b->WorldRect();
        EXPECT_NEAR(br.x + br.w, c.screen.x - 20 * c.scale, 0.05f) << at;
        EXPECT_NEAR(br.y + br.h, c.screen.y - 30 * c.scale, 0.05f) << at;
        EXPECT_NEAR(br.w, 100 * c.scale, 0.05f) << at;
        // Bar: full width less 2 × 20, 10 up from the bottom, 120 tall.
        EXPECT_NEAR(bb->size().x, c.canvasSize.x - 40, 0.05f) << at;
        RectF barRect = bb->WorldRect();
        EXPECT_NEAR(barRect.x, 20 * c.scale, 0.05f) << at;
        EXPECT_NEAR(barRect.y, 10 * c.scale, 0.05f) << at;
        EXPECT_NEAR(barRect.h, 120 * c.scale, 0.05f) << at;
        // Panel: centred, 65 units below the middle; its anchored position reads back unchanged.
        EXPECT_NEAR(p->WorldCenter().x, c.screen.x / 2, 0.05f) << at;
        EXPECT_NEAR(p->WorldCenter().y, c.screen.y / 2 - 65 * c.scale, 0.05f) << at;
        EXPECT_NEAR(p->anchoredPosition().y, -65, 1e-3f) << at;
    }
}

TEST(RectTransform, ChildrenFollowParentRotationScaleAndPivot) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* parent = w.world.CreateObject("Parent", canvas);
    auto* pr = UiWorld::Rect(parent, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 200});
    Object* child = w.world.CreateObject("Child", parent);
    auto* cr = UiWorld::Rect(child, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    w.ui->Layout();
    // Child's top-right corner sits on the parent's top-right corner.
    Vec2 c[4];
    cr->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 500, 1e-3f);
    EXPECT_NEAR(c[2].y, 400, 1e-3f);
    // Turning the parent 90° about its pivot (bottom left) carries the child along.
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    w.ui->Layout();
    cr->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 100 - 400, 1e-2f);
    EXPECT_NEAR(c[2].y, 200 + 800, 1e-2f);
    EXPECT_NEAR(pr->anchoredPosition().x, 100, 1e-3f);
}

TEST(RectTransform, MovingTheTransformIsReadBackAsAnchoredPosition) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* o = w.world.CreateObject("O", canvas);
    auto* rt = UiWorld::Rect(o, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {10, 10});
    w.ui->Layout();
    EXPECT_NEAR(o->transform().position().y, 1820, 1e-3f);
    o->transform().SetPosition({600, 1500, 0});  // a world-position tween does this
    EXPECT_NEAR(rt->anchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, -420, 1e-3f);
    w.ui->Layout();
    EXPECT_NEAR(o->transform().position().x, 600, 1e-3f);
}

TEST(RectTransform, InstantiatedCopyKeepsTheMovedPosition) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* o = w.world.CreateObject("O", canvas);
    UiWorld::Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    w.ui->Layout();
    o->transform().SetLocalPosition({30, 40, 0});
    Object* copy = w.world.Instantiate(*o, canvas);
    w.ui->Layout();
    EXPECT_NEAR(copy->GetComponent<RectTransform>()->anchoredPosition().x, 30, 1e-3f);
    EXPECT_NEAR(copy->transform().localPosition().y, 40, 1e-3f);
}

TEST(LayoutGroups, VerticalColumnAndTwoColumnGridInChildOrder) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* list = w.world.CreateObject("List", canvas);
    UiWorld::Rect(list, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 100});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->paddingTop = 10;
    v->paddingLeft = 5;
    v->paddingRight = 5;
    v->spacing = 4;
    v->fitContentHeight = true;
    std::vector<RectTransform*> rows;
    for (float h : {50.0f, 30.0f, 20.0f}) {
        Object* r = w.world.CreateObject("Row", list);
        rows.push_back(UiWorld::Rect(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, h}));
    }
    Object* hidden = w.world.CreateObject("Hidden", list);
    UiWorld::Rect(hidden, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 500});
    hidden->SetActive(false);
    w.ui->Layout();
    // List top at the screen top; rows stacked below 10 of padding with 4 between them.
    EXPECT_NEAR(list->GetComponent<RectTransform>()->size().y, 10 + 50 + 4 + 30 + 4 + 20, 1e-3f);
    float tops[] = {1910, 1856, 1822};
    for (size_t i = 0; i < rows.size(); ++i) {
        RectF r = rows[i]->WorldRect();
        EXPECT_NEAR(r.y + r.h, tops[i], 1e-3f) << i;
        EXPECT_NEAR(r.x, 5, 1e-3f) << i;
        EXPECT_NEAR(r.w, 290, 1e-3f) << i;
    }

    Object* grid = w.world.CreateObject("Grid", canvas);
    UiWorld::Rect(grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 1000});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {200, 100};
    g->spacing = {20, 10};
    g->childAlignment = TextAlign::UpperCenter;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(
            UiWorld::Rect(w.world.CreateObject("Tile", grid), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    // Move tile 3 before tile 2, as the map screen's zigzag does.
    tiles[3]->transform().SetSiblingIndex(2);
    w.ui->Layout();
    // Block of 2 × 200 + 20 = 420 centred in the 500 wide grid (left edge 290): columns at 330 and 550.
    auto at = [&](int i) { return tiles[static_cast<size_t>(i)]->WorldCenter(); };
    EXPECT_NEAR(at(0).x, 430, 1e-3f);
    EXPECT_NEAR(at(1).x, 650, 1e-3f);
    EXPECT_NEAR(at(3).x, 430, 1e-3f);  // third child: row 2, left
    EXPECT_NEAR(at(2).x, 650, 1e-3f);
    EXPECT_NEAR(at(0).y, 1460 - 50, 1e-3f);
    EXPECT_NEAR(at(3).y, 1460 - 160, 1e-3f);
    EXPECT_NEAR(at(4).y, 1460 - 270, 1e-3f);
    EXPECT_NEAR(tiles[0]->size().x, 200, 1e-3f);
}

// The layout keeps its component lookups between frames; each change below must still be seen.
TEST(LayoutCache, FollowsNewParentsAndComponentsAddedOrRemoved) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* a = w.world.CreateObject("A", canvas);
    UiWorld::Rect(a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Object* b = w.world.CreateObject("B", canvas);
    UiWorld::Rect(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    Object* plain = w.world.CreateObject("Plain", canvas);  // no rectangle (yet)
    Object* child = w.world.CreateObject("Child", a);
    RectTransform* rt = UiWorld::Rect(child, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto size = [&] {
        w.world.Step(1.0 / 60);
        return rt->size();
    };
    EXPECT_NEAR(size().x, 200, 1e-3f);
    child->transform().SetParent(&b->transform());
    EXPECT_NEAR(size().y, 300, 1e-3f);
    child->transform().SetParent(&plain->transform());
    EXPECT_NEAR(size().x, 0, 1e-3f);  // no parent rectangle: the size is its own size delta
    UiWorld::Rect(plain, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 60});
    EXPECT_NEAR(size().y, 60, 1e-3f);

    // A layout group added after the first frames places its children from the next layout on.
    auto* list = b->AddComponent<VerticalLayoutGroup>();
    list->fitContentHeight = true;
    Object* row = w.world.CreateObject("Row", b);
    UiWorld::Rect(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 40});
    w.world.Step(1.0 / 60);
    EXPECT_NEAR(b->GetComponent<RectTransform>()->size().y, 40, 1e-3f);
    EXPECT_NEAR(row->GetComponent<RectTransform>()->size().x, 400, 1e-3f);
    w.world.DestroyImmediate(list);
    b->GetComponent<RectTransform>()->sizeDelta = {400, 300};
    w.world.Step(1.0 / 60);
    EXPECT_NEAR(b->GetComponent<RectTransform>()->size().y, 300, 1e-3f);  // no group fits it any more

    // A button's interactable state follows groups added and removed above it.
    Object* box = w.Box("Button", a, {0, 0}, {100, 50});
    auto* button = box->AddComponent<Button>();
    w.world.Step(1.0 / 60);
    EXPECT_TRUE(button->IsInteractable());
    auto* group = a->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    w.world.Destroy(group);
    w.world.Step(1.0 / 60);
    EXPECT_TRUE(button->IsInteractable());
    box->transform().SetParent(&b->transform());
    b->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
}  // namespace pv::test
