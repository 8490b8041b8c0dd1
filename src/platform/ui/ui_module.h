// The UI module: lays out the canvases, routes the pointer to controls, ticks animators and draws the UI
// over the world through the renderer's overlay hook.
//
// The pointer stays global: game code reads it from the input module as always, and the UI never hides a
// press from it. Game code that must ignore presses on controls asks IsPointerOverUi.
#pragma once

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/painter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_lookup.h"

namespace pv {

class Animator;
class Canvas;
class RenderModule;
class LayoutGroup;
class SkeletonGraphic;

class UiModule : public WorldModule {
public:
    explicit UiModule(World& world);

    // --- the UI screen: the renderer's frame in pixels (UI space is that frame, origin bottom left)
    Vec2 screenSize() const;
    // Pretend a screen of this size (tests, tools); (0, 0) goes back to the renderer's frame.
    void SetScreenOverride(Vec2 size) { override_ = size; }
    Vec2 ScreenToUi(Vec2 screenPx) const;
    Vec2 UiToScreen(Vec2 ui) const;

    // Scalers, layout groups and anchored positions, for the current screen. Runs at the start of every
    // frame and before drawing; call it after changing the UI when you need its rectangles at once.
    void Layout();

    // The topmost graphic that takes the pointer at this UI point, and the controls it leads to.
    Graphic* RaycastTop(Vec2 ui);
    UiPointerTarget* ClickTargetAt(Vec2 ui);
    static UiPointerTarget* ClickTargetOf(Object* o);
    static UiPointerTarget* DragTargetOf(Object* o);
    bool IsPointerOverUi();
    // A press and a release on that control (at its centre, through the same routing as a finger); false
    // with `why` when it is not a control that can be tapped now (hidden, not interactable, covered).
    bool Tap(Object* o, std::string* why = nullptr);
    // Where a finger tapping that control would touch the screen (screen pixels, origin bottom left), with
    // the same checks as Tap; nothing is delivered.
    bool TapPoint(Object* o, Vec2& screenPx, std::string* why = nullptr);

    void Draw(Painter& painter);

    // --- UI about to show. The software target makes every raster at the size it is drawn, and a large
    // one takes milliseconds: UI that will show soon is drawn ahead "for preparation" (nothing reaches
    // the target; see Painter::BeginPrepare) in the spare time of the frames before it shows, until all
    // its rasters are made, so the frame that shows it only draws. Rigs are left out (they animate).
    // A hidden root (a popup not open yet) is laid out as it will be when shown, with the hidden objects
    // below it left out; the preparation ends when the root is gone or a scene loads.
    void PrepareToShow(Object* root);
    // The UI of a scene about to load: read at the next draw (detached: nothing in it comes to life) and
    // prepared the same way; dropped when any scene loads.
    void PrepareScene(const std::string& name);
    size_t preparationsPending() const { return preparations_.size(); }

    // Registration by the components themselves.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddAnimator(Animator* a);
    void RemoveAnimator(Animator* a);

    void OnFrameBegin() override;
    void OnAfterUpdate() override;
    void OnSceneLoaded(const nlohmann::json& settings) override;

private:
    // One drawn element: a graphic, or a UI rig (graphic null), which is drawn but never takes the pointer.
    struct Entry {
        Graphic* graphic;
        SkeletonGraphic* rig;
        float alpha;
        bool blocks;
        bool clipped;
        RectF clip;  // UI space
        Vec2 offset;
        float scale;
    };
    struct Batch {
        int order;
        int seq;
        std::vector<Entry> entries;
    };
    struct WalkState {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        RectF clip;
        Vec2 offset{0, 0};
        float scale = 1;
    };
    std::vector<Canvas*> RootCanvases();
    // The laid-out elements of one canvas' active tree, parent first.
    struct FlatNode {
        RectTransform* rect;
        LayoutGroup* layout;
        int parent;  // the node of the parent's rectangle; -1 when the parent has none (or for the root)
        Vec2 size;   // once laid out
    };
    // `prepared`: the tree of a preparation, whose root is taken as shown and whose other objects as
    // their own active flags say.
    void Flatten(Object* o, int parent, bool prepared = false, bool isRoot = false);
    void LayoutTree(Object* root, bool prepared);
    void BuildBatches(std::vector<Batch>& out);
    void Walk(Object* o, WalkState s, size_t batch, std::vector<Batch>& out, bool isRoot, bool prepared = false);
    // Spends what is left of a short frame on the first preparation.
    void Prepare(const UiPaint& base);
    void DrawEntry(const Entry& e, const UiPaint& base);
    static void DrawRig(SkeletonGraphic& rig, const UiPaint& paint);
    void RoutePointer();
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    PointerEvent Event(Vec2 p);

    World& world_;
    // The render module, looked up until found (modules are never removed).
    RenderModule* render() const;
    mutable RenderModule* render_;
    UiLookup lookup_;
    std::vector<FlatNode> flat_;
    Vec2 override_{0, 0};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Animator>> animators_;
    struct Preparation {
        std::string scene;                      // a scene to read; empty for a live root
        std::unique_ptr<LoadedScene> detached;  // that scene once read
        Ref<Object> root;
        size_t next = 0;       // the entry of the draw list to prepare next
        bool missing = false;  // an entry of this round of the list was not ready
    };
    std::vector<Preparation> preparations_;

    Ref<UiPointerTarget> pressTarget_;
    Ref<UiPointerTarget> dragTarget_;
    bool pointerHeld_ = false;
    bool dragging_ = false;
    Vec2 pressPos_;
    Vec2 lastPos_;
};

// True when the pointer is over a UI graphic that takes the pointer (a button, a panel, a list).
bool IsPointerOverUi(World& world);
// Press and release on that control; the headless runner's {"tap": "path"} step. False when it is not a
// control that can be tapped now.
bool TapUiObject(World& world, Object* object);
// The screen point of a tap on that control (see UiModule::TapPoint); false with `why` when it cannot be
// tapped now.
bool UiTapPoint(World& world, Object* object, Vec2& screenPx, std::string& why);
// UiModule::PrepareToShow and PrepareScene, for game code (nothing happens in a world without a UI).
void PrepareUiToShow(World& world, Object* root);
void PrepareSceneUi(World& world, const std::string& scene);

}  // namespace pv
