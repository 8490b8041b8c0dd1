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

    Label() { raycastTarget = false; }

    void Fields(FieldVisitor& f) override;
    void SetText(std::string t) { text = std::move(t); }
    // Keeps the current font (with a warning) when the renderer knows no such family.
    void SetFont(const std::string& family);

    void DrawUi(const UiPaint& paint) override;
};

}  // namespace pv
