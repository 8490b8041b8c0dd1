// Label: text in its UI rectangle, through the renderer's text layout (fonts by family name, rich text).
#pragma once

#include <string>

#include "platform/render/text.h"
#include "platform/ui/graphic.h"

namespace pv {

class Label : public Graphic {
public:
    std::string text;
    std::string font = "eng";  // family of the renderer's font registry: "eng", "other", "vi"
    float fontSize = 48;       // canvas units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool richText = true;
    bool wrap = true;  // break lines at the rectangle's width (explicit "\n" always breaks)
    bool bold = false;
    float lineSpacing = 1;
    // Best fit: a text that overflows its rectangle (too wide on one line, or too many lines) is drawn
    // smaller, down to minFontScale of fontSize. On by default, so a translation longer than the one the
    // screen was laid out for never runs past its button.
    bool bestFit = true;
    float minFontScale = 0.5f;

    Label() { raycastTarget = false; }

    void Fields(FieldVisitor& f) override;
    void SetText(std::string t) { text = std::move(t); }
    // Keeps the current font (with a warning) when the renderer knows no such family.
    void SetFont(const std::string& family);

    void DrawUi(const UiPaint& paint) override;

    // Whether the last drawing overflowed its rectangle even at the smallest size best fit allows.
    bool overflowed() const { return overflowed_; }
    // The font size (canvas units) of the last drawing, after best fit.
    float drawnFontSize() const { return drawnFontSize_; }

private:
    bool overflowed_ = false;
    float drawnFontSize_ = 0;
};

// Whether a laid-out text of `size` (target pixels, `lines` lines) fits a box of `box` pixels: its width
// always, with a small margin at both ends; its height only when it has several lines (one line may reach
// past a tight box's top and bottom by its font's line gap, which reads fine).
bool TextFitsBox(Vec2 size, int lines, Vec2 box);

}  // namespace pv
