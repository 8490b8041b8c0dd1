// UI module: layout, pointer routing, animators and drawing.
#include "platform/ui/ui_module.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/rig/skeleton_animation.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"

namespace pv {

namespace {
// Runs a world's UI: lays out the root canvases, routes the pointer to controls, ticks animators
// and draws. OnFrameBegin lays out before routing so that hits are tested against current
// rectangles, and Draw lays out again before painting. Painting and hit testing share the list
// made by BuildBatches and Walk, painted forwards and hit-tested backwards. Press and drag targets
// are held as references between pointer calls, because a handler may destroy them. Requests from
// PrepareToShow and PrepareScene wait in a queue that Prepare works through in small shares after
// drawing.
constexpr int kUiOverlayOrder = 0;
// A press becomes a drag once it has moved this fraction of the screen height.
constexpr float kDragThreshold = 0.012f;
}  // namespace

UiModule::UiModule(World& world) : world_(world), render_(world.GetModule<RenderModule>()) {
    if (render_) render_->AddOverlay([this](Painter& p) { Draw(p); }, kUiOverlayOrder);
}

// ---- screen

namespace {
// The renderer's frame in screen pixels (origin bottom left).
RectF ScreenFrame(const RenderModule* render) {
    if (!render) return {0, 0, kReferenceWidth, kReferenceHeight};
    View v = render->ScreenView();
    // The view's frame is measured from the top, so y is flipped: with targetHeight 1000, frame.y
    // 50 and frame.h 800 the frame's bottom lies at 150.
    return {v.frame.x, v.targetHeight - v.frame.y - v.frame.h, v.frame.w, v.frame.h};
}
}  // namespace

RenderModule* UiModule::render() const {
    // Kept once found and looked up again while null, since the renderer may not have existed at
    // construction.
    if (!render_) render_ = world_.GetModule<RenderModule>();
    return render_;
}

Vec2 UiModule::screenSize() const {
    // An override changes the size of UI space only; ScreenToUi and UiToScreen stretch the real
    // frame to it.
    if (override_.x > 0 && override_.y > 0) return override_;
    RectF f = ScreenFrame(render());
    return {f.w, f.h};
}

Vec2 UiModule::ScreenToUi(Vec2 s) const {
    RectF f = ScreenFrame(render());
    Vec2 size = screenSize();
    if (f.w <= 0 || f.h <= 0) return s;
    // With a frame starting at x = 100 and 800 wide, and a UI 1600 wide, pixel 500 maps to 400 *
    // 1600 / 800 = 800.
    return {(s.x - f.x) * size.x / f.w, (s.y - f.y) * size.y / f.h};
}

Vec2 UiModule::UiToScreen(Vec2 ui) const {
    RectF f = ScreenFrame(render());
    Vec2 size = screenSize();
    if (size.x <= 0 || size.y <= 0) return ui;
    return {f.x + ui.x * f.w / size.x, f.y + ui.y * f.h / size.y};
}

// ---- registration

void UiModule::AddCanvas(Canvas* c) {
    // Adding a canvas twice must not lay it out and draw it twice.
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void UiModule::RemoveCanvas(Canvas* c) {
    // Entries whose canvas is already gone are swept out along the way.
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

void UiModule::AddAnimator(Animator* a) {
    for (auto& r : animators_)
        if (r.Get() == a) return;
    animators_.emplace_back(a);
}

void UiModule::RemoveAnimator(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.Get() == a; });
}

std::vector<Canvas*> UiModule::RootCanvases() {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// ---- layout

void UiModule::Flatten(Object* o, int parent, bool prepared, bool isRoot) {
    // A tree being prepared may still be hidden, which makes activeInHierarchy false throughout
    // it. Its root is therefore taken as it is, and below the root only each object's own flag
    // counts.
    if (prepared ? !isRoot && !o->activeSelf() : !o->activeInHierarchy()) return;
    const UiNode& node = lookup_.Of(*o);
    // An object without a rectangle breaks the chain: its children get -1 and use Sync, in line
    // with parentRect(), which looks only at the direct parent.
    int childParent = -1;
    if (node.rect || node.layout) {
        flat_.push_back({node.rect, node.layout, parent, {0, 0}});
        if (node.rect) childParent = static_cast<int>(flat_.size()) - 1;
    }
    for (auto& c : o->children())
        Flatten(c.get(), childParent, prepared, false);
}

void UiModule::LayoutTree(Object* root, bool prepared) {
    // One walk of the active tree in parent-first order. Groups that fit their content go in the
    // reverse of it, so every child is fitted before its parent; then rectangles and groups place
    // themselves parent first. Neither step activates, adds or removes anything, and a parent's
    // rectangle is final before its children are placed in it.
    flat_.clear();
    Flatten(root, -1, prepared, true);
    for (auto it = flat_.rbegin(); it != flat_.rend(); ++it)
        if (it->layout && it->layout->enabled()) it->layout->FitSelf();
    for (FlatNode& n : flat_) {
        const FlatNode* parent = n.parent >= 0 ? &flat_[n.parent] : nullptr;
        if (n.rect) {
            if (parent)
                n.rect->SyncIn(parent->rect->RectOfSize(parent->size));
            else
                n.rect->Sync();
        }
        if (n.layout && n.layout->enabled()) n.layout->PlaceChildren();
        // Kept for the children, which come later in the list. A parent's index is lower than its
        // child's, so parent->size is already filled in when it is read.
        if (n.rect) n.size = parent ? n.rect->SizeIn(parent->size) : n.rect->size();
    }
}

void UiModule::Layout() {
    Vec2 screen = screenSize();
    for (Canvas* c : RootCanvases()) {
        // The root rectangle takes its size from the canvas, so the canvas must know the screen
        // before its tree is laid out.
        c->ApplyScreen(screen);
        LayoutTree(c->gameObject(), false);
    }
}

// ---- the draw and hit list

void UiModule::Walk(Object* o, WalkState s, size_t batch, std::vector<Batch>& out, bool isRoot,
                    bool prepared) {
    if (prepared ? !isRoot && !o->activeSelf() : !o->activeInHierarchy()) return;
    const UiNode& node = lookup_.Of(*o);
    if (!isRoot) {
        // A nested canvas with its own order opens a new batch, and its descendants go there too,
        // but it still inherits alpha, clip and scale from s. Batches are addressed by index
        // because out may reallocate as it grows.
        if (Canvas* c = node.canvas; c && c->enabled() && c->overrideSorting) {
            out.push_back({c->sortingOrder, static_cast<int>(out.size()), {}});
            batch = out.size() - 1;
        }
    }
    if (CanvasGroup* g = node.group; g && g->enabled()) {
        s.alpha *= Clamp01(g->alpha);
        s.blocks = s.blocks && g->blocksRaycasts;
    }
    for (UiPointerTarget* t : node.targets) {
        if (!t->enabled()) continue;
        float vs = t->VisualScale();
        if (vs == 1) continue;
        Vec2 c = o->transform().position().xy();
        // With a point drawn at offset + point * scale, this keeps the object's pivot in place:
        // for c.x = 100 and vs = 0.9 the offset is 10, and 10 + 100 * 0.9 is 100 again. The offset
        // must be updated before s.scale, whose old value it needs.
        s.offset = s.offset + c * (1 - vs) * s.scale;
        s.scale *= vs;
    }
    for (Graphic* g : node.graphics) {
        if (!g->enabled()) continue;
        out[batch].entries.push_back({g, nullptr, s.alpha, s.blocks, s.clipped, s.clip, s.offset, s.scale});
    }
    // A rig sits in the tree like a graphic: after its object's graphics, before its children.
    if (SkeletonGraphic* rig = node.rig; rig && rig->enabled() && !prepared)
        out[batch].entries.push_back({nullptr, rig, s.alpha, false, s.clipped, s.clip, s.offset, s.scale});
    // Applied after the object's own entries, so a mask clips its children and not itself. The
    // state is passed by value, so siblings are not affected.
    if (RectMask* m = node.mask; m && m->enabled()) {
        if (RectTransform* rt = node.rect) {
            RectF r = rt->WorldRect();
            s.clip = s.clipped ? RectF::Intersect(s.clip, r) : r;
            s.clipped = true;
        }
    }
    for (auto& c : o->children())
        Walk(c.get(), s, batch, out, false, prepared);
}

void UiModule::BuildBatches(std::vector<Batch>& out) {
    out.clear();
    for (Canvas* c : RootCanvases()) {
        out.push_back({c->sortingOrder, static_cast<int>(out.size()), {}});
        Walk(c->gameObject(), {}, out.size() - 1, out, true);
    }
    // Lower orders are painted first, and seq settles ties by creation: a nested canvas of order
    // -1 goes behind its order 0 root, one of order 0 in front of that root's own batch.
    std::stable_sort(out.begin(), out.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

Graphic* UiModule::RaycastTop(Vec2 p) {
    std::vector<Batch> batches;
    BuildBatches(batches);
    // Walks the paint order backwards, so the first match is the topmost graphic. Rigs have no
    // graphic pointer and are passed over.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        for (auto e = b->entries.rbegin(); e != b->entries.rend(); ++e) {
            if (!e->graphic || !e->graphic->raycastTarget || !e->blocks) continue;
            if (e->clipped && !(p.x >= e->clip.x && p.y >= e->clip.y && p.x <= e->clip.x + e->clip.w &&
                                p.y <= e->clip.y + e->clip.h))
                continue;
            RectTransform* rt = e->graphic->rectTransform();
            if (rt && rt->ContainsWorldPoint(p)) return e->graphic;
        }
    }
    return nullptr;
}

UiPointerTarget* UiModule::ClickTargetOf(Object* o) {
    // Climbs from the hit object towards the root, so a label inside a button resolves to the
    // button. Disabled targets and those that take no clicks are skipped, and the search goes on
    // above them.
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<UiPointerTarget*>(c.get());
                t && t->IsAlive() && t->enabled() && t->HandlesClick())
                return t;
    return nullptr;
}

UiPointerTarget* UiModule::DragTargetOf(Object* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<UiPointerTarget*>(c.get());
                t && t->IsAlive() && t->enabled() && t->HandlesDrag())
                return t;
    return nullptr;
}

UiPointerTarget* UiModule::ClickTargetAt(Vec2 p) {
    Graphic* g = RaycastTop(p);
    return g ? ClickTargetOf(g->gameObject()) : nullptr;
}

bool UiModule::IsPointerOverUi() {
    auto* input = world_.GetModule<InputModule>();
    if (!input) return false;
    return RaycastTop(ScreenToUi(input->mousePosition())) != nullptr;
}

// ---- pointer routing

PointerEvent UiModule::Event(Vec2 p) {
    // The delta is taken against the previous event and lastPos_ moves along, so a second event
    // built for the same point has a zero delta.
    PointerEvent e{p, pressPos_, p - lastPos_};
    lastPos_ = p;
    return e;
}

void UiModule::PointerDown(Vec2 p) {
    pointerHeld_ = true;
    dragging_ = false;
    // Both start at the press point, which gives the first event a zero delta.
    pressPos_ = lastPos_ = p;
    Graphic* g = RaycastTop(p);
    Object* hit = g ? g->gameObject() : nullptr;
    pressTarget_.Reset(ClickTargetOf(hit));
    dragTarget_.Reset(DragTargetOf(hit));
    if (UiPointerTarget* t = pressTarget_.Get()) t->OnPointerDown(Event(p));
}

void UiModule::PointerMove(Vec2 p) {
    if (!pointerHeld_) return;
    // On a UI 1000 units high the pointer must travel more than 12 units. Without a drag target
    // the press stays a press, however far it moves.
    if (!dragging_ && dragTarget_ && Vec2::Distance(p, pressPos_) > kDragThreshold * screenSize().y) {
        dragging_ = true;
        // The drag takes the pointer: the pressed control lets go without a click.
        if (UiPointerTarget* t = pressTarget_.Get()) t->OnPointerUp(Event(p));
        pressTarget_.Reset();
        if (UiPointerTarget* d = dragTarget_.Get()) d->OnBeginDrag(Event(p));
    }
    if (dragging_) {
        if (UiPointerTarget* d = dragTarget_.Get()) d->OnDrag(Event(p));
        return;
    }
    // Tells the held control whether the pointer is still over it, so it can react when the
    // pointer slides off and back.
    if (UiPointerTarget* t = pressTarget_.Get()) t->OnPressHover(ClickTargetAt(p) == t);
    lastPos_ = p;
}

void UiModule::PointerUp(Vec2 p) {
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    if (dragging_) {
        dragging_ = false;
        // The press target was released when the drag began, so a drag ends without a click.
        if (UiPointerTarget* d = dragTarget_.Get()) d->OnEndDrag(Event(p));
        dragTarget_.Reset();
        return;
    }
    dragTarget_.Reset();
    // The member is cleared before any handler runs, so what a handler does to the module's press
    // state is not overwritten afterwards.
    Ref<UiPointerTarget> target = pressTarget_;
    pressTarget_.Reset();
    if (!target) return;
    // Decided before OnPointerUp, whose handler may move or hide things and change what lies under
    // the pointer.
    bool inside = ClickTargetAt(p) == target.Get();
    target->OnPointerUp(Event(p));
    // The target is tested again because OnPointerUp may have destroyed it.
    if (inside && target) target->OnPointerClick(Event(p));
}

void UiModule::RoutePointer() {
    auto* input = world_.GetModule<InputModule>();
    if (!input) return;
    Vec2 p = ScreenToUi(input->mousePosition());
    if (input->GetMouseButtonDown(0)) PointerDown(p);
    // The frame of the press is left to PointerDown. Press and release within one frame still run
    // both handlers, so a very short tap clicks.
    if (input->GetMouseButton(0) && !input->GetMouseButtonDown(0)) PointerMove(p);
    if (input->GetMouseButtonUp(0)) PointerUp(p);
}

bool UiModule::Tap(Object* o, std::string* why) {
    Vec2 screenPx;
    if (!TapPoint(o, screenPx, why)) return false;
    Vec2 p = ScreenToUi(screenPx);
    // TapPoint succeeded, so a click target exists and the first call needs no test; the later
    // ones do, since each handler may destroy it.
    Ref<UiPointerTarget> ref(ClickTargetOf(o));
    PointerEvent e{p, p, {0, 0}};
    ref->OnPointerDown(e);
    if (ref) ref->OnPointerUp(e);
    if (ref) ref->OnPointerClick(e);
    return true;
}

bool UiModule::TapPoint(Object* o, Vec2& screenPx, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Formatted rather than concatenated: GCC 12 at -O3 warns falsely on `"'" + path + "'..."`.
    auto failOn = [&fail, o](std::string_view what) { return fail(Format("'{}' {}", o->Path(), what)); };
    // This test reports through fail, because failOn reads o->Path() and needs a valid object.
    if (!o || !o->IsAlive() || !o->IsLive()) return fail("no such object");
    if (!o->activeInHierarchy()) return failOn("is hidden");
    UiPointerTarget* target = ClickTargetOf(o);
    if (!target) return failOn("is not a control");
    if (!target->IsInteractable()) return failOn("is not interactable");
    // The object may have been shown or moved since the last layout, and the point below is taken
    // from its rectangle.
    Layout();
    auto* rt = o->GetComponent<RectTransform>();
    // An object without a rectangle is tapped at the centre of the control that handles its
    // clicks.
    if (!rt) rt = target->gameObject()->GetComponent<RectTransform>();
    if (!rt) return failOn("has no UI rectangle");
    Vec2 p = rt->WorldCenter();
    Vec2 screen = screenSize();
    if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) return failOn("is off screen");
    Graphic* top = RaycastTop(p);
    // Compares click targets, not graphics: a label lying over its own button still counts as the
    // button, while a popup over it does not.
    if (!top || ClickTargetOf(top->gameObject()) != target)
        return failOn(top ? Format("is covered by '{}'", top->gameObject()->Path())
                          : "is covered by nothing that takes the pointer");
    screenPx = UiToScreen(p);
    return true;
}

// ---- frame hooks

void UiModule::OnSceneLoaded(const nlohmann::json&) {
    lookup_.Clear();
    preparations_.clear();
}

void UiModule::OnFrameBegin() {
    // Trimming can throw away nodes, so it comes before the walks of this frame.
    lookup_.Trim();
    Layout();
    RoutePointer();
}

void UiModule::OnAfterUpdate() {
    const TimeState& time = world_.time();
    // Iterates over a copy, since a tick may lead to animators being added or removed.
    auto list = animators_;
    for (auto& r : list)
        if (Animator* a = r.Get(); a && a->isActiveAndEnabled())
            a->Tick(time.deltaTime, time.unscaledDeltaTime);
}

void UiModule::Draw(Painter& painter) {
    // Pointer handlers and updates may have changed the tree since OnFrameBegin.
    Layout();
    std::vector<Batch> batches;
    BuildBatches(batches);
    Vec2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    UiPaint base{painter, painter.view().frame, screen};
    for (auto& b : batches)
        for (auto& e : b.entries)
            DrawEntry(e, base);
    // Comes last, so the visible UI is painted first and its cost counts in the time check.
    Prepare(base);
}

void UiModule::DrawEntry(const Entry& e, const UiPaint& base) {
    UiPaint paint = base;
    paint.offset = e.offset;
    paint.scale = e.scale;
    paint.alpha = e.alpha;
    if (e.clipped) {
        // The UI's y points up and the target's down, so the clip's top left corner becomes the
        // origin and the height c.y - a.y is positive. It goes through base because the clip is
        // already in plain UI space, without the entry's offset and scale.
        Vec2 a = base.ToTarget({e.clip.x, e.clip.y + e.clip.h});
        Vec2 c = base.ToTarget({e.clip.x + e.clip.w, e.clip.y});
        base.painter.PushClip({a.x, a.y, c.x - a.x, c.y - a.y});
    }
    if (e.graphic)
        e.graphic->DrawUi(paint);
    else
        DrawRig(*e.rig, paint);
    if (e.clipped) base.painter.PopClip();
}

// ---- preparing UI about to show

namespace {
// Preparation runs only in a frame whose drawing so far took less than kPrepareAfter, and starts no draw
// after kPrepareFor of it: a frame that prepares stays well inside the 8 ms a frame of the software target
// may take, and the first frame of a scene, already long, prepares nothing.
constexpr auto kPrepareAfter = std::chrono::microseconds(3000);
constexpr auto kPrepareFor = std::chrono::microseconds(1500);
}  // namespace

void UiModule::PrepareToShow(Object* root) {
    if (!root || !root->IsLive()) return;
    Preparation p;
    p.root = Ref<Object>(root);
    preparations_.push_back(std::move(p));
}

void UiModule::PrepareScene(const std::string& name) {
    Preparation p;
    p.scene = name;
    preparations_.push_back(std::move(p));
}

void UiModule::Prepare(const UiPaint& base) {
    RenderModule* r = render();
    if (preparations_.empty() || !r) return;
    auto now = std::chrono::steady_clock::now();
    // A late frame leaves the queue untouched, and the request waits for a shorter one.
    if (now - r->frameStart() > kPrepareAfter) return;
    const auto until = now + kPrepareFor;
    Preparation& p = preparations_.front();
    if (!p.scene.empty() && !p.detached) {
        // Reading the scene is this frame's share.
        auto scene = std::make_unique<LoadedScene>();
        std::string error;
        // The loaded scene is kept in the request and drawn from the next pass on. A failed load
        // drops the request, so it cannot block those behind it.
        if (world_.sceneLoader() && world_.sceneLoader()->LoadScene(p.scene, world_, *scene, error))
            p.detached = std::move(scene);
        else
            preparations_.erase(preparations_.begin());
        return;
    }
    std::vector<Object*> roots;
    if (p.detached) {
        // Hidden roots of a scene are skipped, whereas a root named through PrepareToShow is taken
        // even when hidden.
        for (auto& o : p.detached->roots)
            if (o->activeSelf()) roots.push_back(o.get());
    } else if (Object* o = p.root.Get()) {
        roots.push_back(o);
    }
    // Covers a root destroyed while it waited as well as a scene with no active roots.
    if (roots.empty()) {
        preparations_.erase(preparations_.begin());
        return;
    }
    // Laid out and listed anew each frame: a live tree may have changed since.
    std::vector<Batch> batches;
    for (Object* o : roots) {
        // Layout() reaches active root canvases in canvases_ only, so a detached scene's canvas is
        // given the screen here.
        if (p.detached)
            if (Canvas* c = o->GetComponent<Canvas>()) c->ApplyScreen(screenSize());
        LayoutTree(o, true);
        batches.push_back({0, static_cast<int>(batches.size()), {}});
        Walk(o, {}, batches.size() - 1, batches, true, true);
    }
    std::vector<const Entry*> entries;
    for (const Batch& b : batches)
        for (const Entry& e : b.entries)
            entries.push_back(&e);
    base.painter.BeginPrepare();
    // p.next lives in the request, so a long list continues where the last frame stopped: if 40 of
    // 100 entries were drawn, the next pass starts at entry 40.
    while (p.next < entries.size() && std::chrono::steady_clock::now() < until)
        DrawEntry(*entries[p.next++], base);
    // Remembered for the whole round, so one unfinished entry in any of its frames is enough to
    // start the list over.
    if (base.painter.EndPrepare() > 0) p.missing = true;
    if (p.next < entries.size()) return;
    if (p.missing) {  // another round for what was not ready, from the next frame
        p.next = 0;
        p.missing = false;
        return;
    }
    preparations_.erase(preparations_.begin());
}

void UiModule::DrawRig(SkeletonGraphic& rig, const UiPaint& paint) {
    if (paint.alpha <= 0) return;
    // The rig's origin is its object's pivot; its size follows the object's scale, which carries the
    // canvas scale, so a rig grows with the screen like the images around it.
    const Transform& t = rig.transform();
    // fabs keeps the size positive when a parent mirrors the rig; a scale of zero is dropped by
    // the next line.
    const float scale = rig.pixelsPerUnit * std::fabs(t.lossyScale().y) * paint.TargetPerUi();
    if (scale <= 0) return;
    rig.Draw(paint.painter, paint.ToTarget(t.position().xy()), scale, t.rotation(), {1, 1, 1, paint.alpha});
}

bool IsPointerOverUi(World& world) {
    auto* ui = world.GetModule<UiModule>();
    return ui && ui->IsPointerOverUi();
}

bool UiTapPoint(World& world, Object* object, Vec2& screenPx, std::string& why) {
    auto* ui = world.GetModule<UiModule>();
    if (!ui) {
        why = "no UI in this world";
        return false;
    }
    return ui->TapPoint(object, screenPx, &why);
}

void PrepareUiToShow(World& world, Object* root) {
    if (auto* ui = world.GetModule<UiModule>()) ui->PrepareToShow(root);
}

void PrepareSceneUi(World& world, const std::string& scene) {
    if (auto* ui = world.GetModule<UiModule>()) ui->PrepareScene(scene);
}

bool TapUiObject(World& world, Object* object) {
    auto* ui = world.GetModule<UiModule>();
    if (!ui) return false;
    std::string why;
    if (ui->Tap(object, &why)) return true;
    // The caller gets just false, so the reason found by TapPoint goes to the log.
    LogWarn("tap: " + why);
    return false;
}

}  // namespace pv
