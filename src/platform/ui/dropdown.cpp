// Drop-down value handling and its run-time list.
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_module.h"

namespace pv {

namespace {
// Keeps the chosen index within the options and builds the open list at run time out of ordinary
// UI objects. Show puts a screen-wide blocker under the root canvas and a list with one row per
// option under the drop-down, and gives the rows and the blocker a reference back to it. A click
// on a row hides the list and then sets the value, while a click on the blocker only hides it.
// list_ doubles as the expanded flag, so Show sets it and Hide resets it.
constexpr int kListOrder = 30000;
constexpr float kScreenMargin = 16;  // canvas units kept free between an open list and the screen edge

RectTransform* AddRect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Walks to the top of the parent chain and keeps the last canvas met, so nested canvases are
// passed over for the outermost one. Null when neither o nor a parent has a canvas.
Object* RootCanvasObject(Object* o) {
    Object* root = nullptr;
    for (Object* p = o; p; p = p->parent())
        if (p->GetComponent<Canvas>()) root = p;
    return root;
}
}  // namespace

void Dropdown::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("options", options);
    f("value", value_);
    f("captionText", captionText);
    f("onValueChanged", onValueChanged.calls);
    f("itemHeight", itemHeight);
    f("listSprite", listSprite);
    f("listColor", listColor);
    f("itemColor", itemColor);
    f("selectedItemColor", selectedItemColor);
    f("itemTextColor", itemTextColor);
    f("itemFontSize", itemFontSize);
    f("itemFont", itemFont);
}

// With three options 7 becomes 2 and -1 becomes 0. An empty list also gives 0, which is then no
// valid index, so check for empty before indexing.
int Dropdown::Clamp(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// The comparison comes after clamping: with three options and value 2, SetValue(9) changes nothing
// and raises nothing. Value and caption are updated before the event, so listeners see the new
// state.
void Dropdown::SetValue(int v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Label* caption = captionText.Get();
    if (!caption) return;
    // Clamped again because options is public and may have shrunk since value_ was stored.
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))];
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !HasWorld()) return;
    RectTransform* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    World& w = world();
    float height = itemHeight * static_cast<float>(options.size());

    if (Object* rootCanvas = RootCanvasObject(gameObject())) {
        Object* blocker = w.CreateObject("Dropdown Blocker", rootCanvas);
        AddRect(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* bc = blocker->AddComponent<Canvas>();
        bc->overrideSorting = true;
        // One below the list, so the list's rows stay above the blocker.
        bc->sortingOrder = kListOrder - 1;
        // A clear image draws nothing but is still a raycast target, which gives the blocker a
        // graphic to be pressed on.
        blocker->AddComponent<Image>()->color = Color::Clear();
        blocker->AddComponent<DropdownBlocker>()->owner.Reset(this);
        blocker_.Reset(blocker);
    }

    Object* list = w.CreateObject("Dropdown List", gameObject());
    // Open towards the side with more room, and never past the screen: a list taller than the room
    // scrolls, starting at the selected option.
    float scale = own->transform().lossyScale().y;
    // Avoids dividing by a collapsed scale below.
    if (scale <= 1e-6f) scale = 1;
    RectF mine = own->WorldRect();
    RectF screen{0, 0, 0, 0};
    if (auto* ui = w.GetModule<UiModule>()) screen = {0, 0, ui->screenSize().x, ui->screenSize().y};
    if (Object* rootCanvas = RootCanvasObject(gameObject()))
        if (auto* rt = rootCanvas->GetComponent<RectTransform>()) screen = rt->WorldRect();
    // World rectangles are in UI pixels with y up; dividing by the scale gives canvas units, the
    // unit of itemHeight. A bottom edge at 400 with scale 2 over a screen starting at 0 leaves 200
    // - 16 = 184.
    float below = (mine.y - screen.y) / scale - kScreenMargin;
    float above = (screen.y + screen.h - mine.y - mine.h) / scale - kScreenMargin;
    // Down wins whenever the whole list fits there, even with more room above. With height 900,
    // below 184 and above 600 it opens upwards and shows 600.
    bool down = below >= height || below >= above;
    // At least one row is shown, even where the room is smaller or negative.
    float room = std::max(itemHeight, down ? below : above);
    float shown = std::min(height, room);
    if (down) {
        // The pivot at the list's top sits on the drop-down's bottom edge, so the list hangs from
        // it; the other branch mirrors this. The zero x delta keeps the drop-down's width.
        AddRect(list, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, shown});
    } else {
        AddRect(list, {0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, shown});
    }
    auto* lc = list->AddComponent<Canvas>();
    lc->overrideSorting = true;
    lc->sortingOrder = kListOrder;
    auto* bg = list->AddComponent<Image>();
    bg->sprite = listSprite;
    bg->color = listColor;

    Object* content = w.CreateObject("Content", list);
    RectTransform* contentRect = AddRect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
    if (shown < height) {
        list->AddComponent<RectMask>();
        auto* scroll = list->AddComponent<ScrollRect>();
        scroll->content.Reset(contentRect);
        // Centres the selected row: for ten rows of 90, 360 shown and value 5, 450 - 135 = 315.
        // The clamp to 0..540 stops the content from leaving a gap at either end.
        float first = itemHeight * static_cast<float>(value_) - (shown - itemHeight) * 0.5f;
        contentRect->SetAnchoredPosition({0, std::clamp(first, 0.0f, height - shown)});
    }

    for (size_t i = 0; i < options.size(); ++i) {
        Object* item = w.CreateObject("Item " + std::to_string(i), content);
        AddRect(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
        auto* img = item->AddComponent<Image>();
        img->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        auto* di = item->AddComponent<DropdownItem>();
        di->owner.Reset(this);
        di->index = static_cast<int>(i);
        Object* text = w.CreateObject("Label", item);
        // The -40 leaves 20 units free on each side of the text.
        AddRect(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        auto* label = text->AddComponent<Label>();
        label->text = options[i];
        label->font = itemFont;
        label->fontSize = itemFontSize;
        label->color = itemTextColor;
        label->alignment = TextAlign::MiddleLeft;
        label->wrap = false;
    }
    list_.Reset(list);
}

void Dropdown::Hide() {
    // Hidden at once, destroyed at the end of the frame: the tap that closes the list is still being
    // delivered to one of its rows.
    for (Ref<Object>* r : {&list_, &blocker_}) {
        if (Object* o = r->Get()) {
            o->SetActive(false);
            if (o->world()) o->world()->Destroy(o);
        }
        // Reset now, so IsExpanded is false although the object lives on until the end of the
        // frame.
        r->Reset();
    }
}

// The blocker hangs under the root canvas, so disabling the drop-down's object would not take it
// away without this.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

// The list is closed before the event is raised, so a listener finds the drop-down collapsed.
// Choosing the row already selected just closes the list.
void Dropdown::OnItemChosen(int index) {
    Hide();
    SetValue(index);
}

void DropdownItem::OnPointerClick(const PointerEvent&) {
    if (Dropdown* d = owner.Get()) d->OnItemChosen(index);
}

void DropdownBlocker::OnPointerClick(const PointerEvent&) {
    if (Dropdown* d = owner.Get()) d->Hide();
}

}  // namespace pv
