// A label in the world: text of a font family at a size in world units, anchored at the transform.
#pragma once

#include <string>

#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace pv {

class TextMesh : public Renderer {
public:
    std::string text;
    std::string font = "eng";
    float fontSize = 0.5f;  // world units per em
    Color color = Color::White();
    TextAlign alignment = TextAlign::MiddleCenter;
    float wrapWidth = 0;  // world units; 0 = no wrapping
    bool richText = true;

    void Fields(FieldVisitor& f) override {
        Renderer::Fields(f);
        f("text", text);
        f("font", font);
        f("fontSize", fontSize);
        f("color", color);
        f("alignment", alignment);
        f("wrapWidth", wrapWidth);
        f("richText", richText);
    }

    void Draw(Painter& painter) override;
};

}  // namespace pv
