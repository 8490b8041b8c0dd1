// Column and grid placement.
#include "platform/ui/layout_group.h"

#include <algorithm>

namespace pv {

// Stacks a group's children in a column or a grid, working down from the top edge in y-up
// coordinates. Measuring and placing both go through LaidOutChildren, so they agree on which
// children count. FitSelf has to come before PlaceChildren, because placement reads the group's
// current rectangle. The column keeps each child's own height, while the grid forces its cell size
// on them.
void LayoutGroup::Fields(FieldVisitor& f) {
    f("paddingLeft", paddingLeft);
    f("paddingRight", paddingRight);
    f("paddingTop", paddingTop);
    f("paddingBottom", paddingBottom);
    f("childAlignment", childAlignment);
    f("fitContentHeight", fitContentHeight);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& c : gameObject()->children()) {
        // Skipped children leave no gap: they count neither for the height nor for the placement.
        if (!c->activeSelf() || !c->IsAlive()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetOwnHeight(float h) {
    RectTransform* self = Self();
    if (!self) return;
    Vec2 s = self->size();
    if (s.y != h) self->SetSize({s.x, h});
}

// Both alignments read childAlignment as a 3 x 3 table numbered row by row: value 5 is column 2
// and row 1, giving 1 (right) here and 0.5 (middle) in VerticalAlign.
float LayoutGroup::HorizontalAlign() const {
    return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f;
}
float LayoutGroup::VerticalAlign() const {
    return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;
}

void VerticalLayoutGroup::Fields(FieldVisitor& f) {
    LayoutGroup::Fields(f);
    f("spacing", spacing);
    f("childControlWidth", childControlWidth);
}

float VerticalLayoutGroup::ContentHeight() const {
    float h = 0;
    auto kids = LaidOutChildren();
    for (auto* c : kids)
        h += c->size().y;
    // Spacing goes only between children: three of height 100 with spacing 10 make 320. The check
    // also keeps the unsigned size() - 1 from wrapping round on an empty group.
    if (kids.size() > 1) h += spacing * static_cast<float>(kids.size() - 1);
    return h;
}

void VerticalLayoutGroup::FitSelf() {
    if (fitContentHeight) SetOwnHeight(ContentHeight() + paddingTop + paddingBottom);
}

void VerticalLayoutGroup::PlaceChildren() {
    RectTransform* self = Self();
    if (!self) return;
    RectF r = self->rect();
    float innerW = r.w - paddingLeft - paddingRight;
    float innerH = r.h - paddingTop - paddingBottom;
    // Never negative, so an overfull column starts at the top padding and runs out at the bottom,
    // whatever the alignment.
    float free = std::max(0.0f, innerH - ContentHeight());
    float top = r.y + r.h - paddingTop - free * VerticalAlign();
    for (auto* c : LaidOutChildren()) {
        Vec2 s = c->size();
        float w = childControlWidth ? innerW : s.x;
        // When the group controls the width, w equals innerW and the alignment adds nothing.
        float x = r.x + paddingLeft + (innerW - w) * HorizontalAlign();
        // A rectangle's y is its bottom edge, so the child's height is taken off the running top.
        c->PlaceInParent({x, top - s.y, w, s.y});
        top -= s.y + spacing;
    }
}

void GridLayoutGroup::Fields(FieldVisitor& f) {
    LayoutGroup::Fields(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraintCount", constraintCount);
}

float GridLayoutGroup::ContentHeight() const {
    int n = static_cast<int>(LaidOutChildren().size());
    // Rounds up: five children in two columns give (5 + 1) / 2 = 3 rows. Columns() is at least 1,
    // so the division is defined.
    int rows = (n + Columns() - 1) / Columns();
    return rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0;
}

void GridLayoutGroup::FitSelf() {
    if (fitContentHeight) SetOwnHeight(ContentHeight() + paddingTop + paddingBottom);
}

void GridLayoutGroup::PlaceChildren() {
    RectTransform* self = Self();
    if (!self) return;
    RectF r = self->rect();
    auto kids = LaidOutChildren();
    int cols = Columns();
    // Only columns in use count towards the block, so a single child in a three-column grid is
    // aligned by its own width. A short last row still starts at the block's left edge.
    int usedCols = std::min(cols, static_cast<int>(kids.size()));
    float blockW =
        static_cast<float>(usedCols) * cellSize.x + static_cast<float>(std::max(0, usedCols - 1)) * spacing.x;
    float innerW = r.w - paddingLeft - paddingRight;
    float innerH = r.h - paddingTop - paddingBottom;
    float left = r.x + paddingLeft + std::max(0.0f, innerW - blockW) * HorizontalAlign();
    float top = r.y + r.h - paddingTop - std::max(0.0f, innerH - ContentHeight()) * VerticalAlign();
    for (size_t i = 0; i < kids.size(); ++i) {
        int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
        float x = left + static_cast<float>(col) * (cellSize.x + spacing.x);
        // With cells 200 high and spacing 10, row 1 has its top 210 below the first; the last term
        // goes from there to the cell's bottom edge.
        float y = top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y;
        kids[i]->PlaceInParent({x, y, cellSize.x, cellSize.y});
    }
}

}  // namespace pv
