// Layout groups: place the active children of a UI element in child order, in a column or a grid.
#pragma once

#include "platform/render/text.h"
#include "platform/ui/rect_transform.h"

namespace pv {

class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool fitContentHeight = false;  // the group's own height follows its children (scroll contents)

    void Fields(FieldVisitor& f) override;

    // Sets the group's own height when it fits its content (run children first).
    virtual void FitSelf() = 0;
    // Places the children inside the group's current rectangle.
    virtual void PlaceChildren() = 0;

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    RectTransform* Self() const { return gameObject()->GetComponent<RectTransform>(); }
    void SetOwnHeight(float h);
    // 0 left/top, 0.5 centre, 1 right/bottom of the free space.
    float HorizontalAlign() const;
    float VerticalAlign() const;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;  // children take the group's inner width

    void Fields(FieldVisitor& f) override;
    void FitSelf() override;
    void PlaceChildren() override;

private:
    float ContentHeight() const;
};

// Fixed cells, row by row, left to right, `constraintCount` columns (two by default).
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    int constraintCount = 2;

    void Fields(FieldVisitor& f) override;
    void FitSelf() override;
    void PlaceChildren() override;

private:
    int Columns() const { return constraintCount > 0 ? constraintCount : 1; }
    float ContentHeight() const;
};

}  // namespace pv
