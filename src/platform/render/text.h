// Text: fonts by family, script runs, shaping through SDL_ttf's HarfBuzz, line breaking, simple rich text.
//
// Sizes and positions here are target pixels (the Painter's space): a label in reference pixels passes
// size × view.referenceScale(). Layouts are cached by (text, style), and so are the run textures.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font_settings.h"
#include "platform/render/view.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct SDL_Texture;
struct SDL_Renderer;

namespace pv {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    std::string font = "eng";  // family name (see font_settings.h)
    float size = 36;           // em size, target pixels
    Color color = Color::White();
    TextAlign align = TextAlign::UpperLeft;
    float wrapWidth = 0;   // target pixels; 0 = lines break only at "\n"
    bool richText = true;  // <color=#rrggbb>..</color>, <size=N>..</size>, <b>..</b>
    bool bold = false;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    float richSizeScale = 1;   // <size=N> is N × this in target pixels (a UI label: its reference scale)
};

// ISO 15924 codes of the scripts we shape differently: "Latn", "Cyrl", "Hani", "Hira", "Kana", "Hang",
// "Deva", "Khmr", "Thai", "Zyyy" (common: digits, spaces, punctuation take their neighbours' script).
const char* ScriptOf(char32_t c);

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

// Opens faces on demand and keeps them per (face, pixel size, bold).
class FontRegistry {
public:
    explicit FontRegistry(FontSettings settings);
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    const FontSettings& settings() const { return settings_; }
    bool HasFamily(const std::string& name) const { return settings_.Family(name) != nullptr; }

    // The face of `family` that should draw `c` (first in the chain that has the glyph; the first face
    // when none has it). -1 when the family has no loadable face.
    int FaceFor(const std::string& family, char32_t c);
    const FontFaceSpec* Face(const std::string& family, int faceIndex) const;
    // The face's font set to that size (pixels), or null when the file cannot be opened. One font serves
    // every size of a face: use it before the next Open of the same face.
    TTF_Font* Open(const FontFaceSpec& face, int pixelSize, bool bold);
    // Whether the face's file opens and has a glyph for `c` (cached).
    bool Loadable(const FontFaceSpec& face) { return ProbeFont(face) != nullptr; }
    bool Covers(const FontFaceSpec& face, char32_t c);

private:
    TTF_Font* ProbeFont(const FontFaceSpec& face);
    FontSettings settings_;
    struct OpenFont {
        TTF_Font* font;
        int size;  // the size it is set to
    };
    std::map<std::string, OpenFont> open_;                   // key: face key + bold
    std::map<std::string, TTF_Font*> probes_;                // small fonts for glyph coverage queries
    std::map<std::string, std::map<char32_t, int>> choice_;  // family -> code point -> face
    std::map<std::string, std::unordered_map<char32_t, bool>> covers_;
};

// One piece of text that shares a face, size, style, colour and script.
struct TextSpan {
    std::u32string text;
    std::string family;
    int face = -1;
    std::string script;
    float size = 0;
    bool bold = false;
    Color color;
};

// Splits one line of styled characters into spans by face and script (common characters join their
// neighbours). Exposed for tests: a Kazakh word in a CJK label gets a face that has its letters.
struct StyledChar {
    char32_t c;
    float size;
    bool bold;
    Color color;
};
std::vector<TextSpan> SplitSpans(FontRegistry& fonts, const std::string& family,
                                 const std::vector<StyledChar>& chars);
// Parses the rich-text tags; unknown or unmatched tags stay as literal text.
std::vector<StyledChar> ParseRichText(std::string_view utf8, const TextStyle& style);

struct TextRun {
    std::shared_ptr<SDL_Texture> texture;  // glyphs in their colour; null for spaces
    RectF rect;                            // relative to its line's left end and the layout's top
    Color color;                           // multiplies the texture when drawn (the span's alpha)
    std::string text;                      // UTF-8
    std::string face;                      // face key, for tests and debugging
    std::string script;
};

struct TextLine {
    float width = 0, y = 0, height = 0;
    size_t firstRun = 0, runCount = 0;
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<TextLine> lines;
    Vec2 size;  // widest line × total height
    TextAlign align = TextAlign::UpperLeft;
};

// Shapes and rasterises layouts for one SDL renderer; keeps the layouts and run textures it made.
class TextEngine {
public:
    TextEngine(FontRegistry& fonts, SDL_Renderer* renderer) : fonts_(fonts), renderer_(renderer) {}
    ~TextEngine();

    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style);
    // Width × height of the text as laid out (same cache).
    Vec2 Measure(std::string_view text, const TextStyle& style) { return Layout(text, style)->size; }

    size_t layoutHits() const { return hits_; }
    size_t layoutMisses() const { return misses_; }
    void Clear();

private:
    struct Measured;
    std::shared_ptr<TextLayout> Build(std::string_view text, const TextStyle& style);
    float SpanWidth(const TextSpan& s);
    std::shared_ptr<SDL_Texture> SpanTexture(const TextSpan& s, int& w, int& h);

    FontRegistry& fonts_;
    SDL_Renderer* renderer_;
    using LayoutList = std::list<std::pair<std::string, std::shared_ptr<TextLayout>>>;
    LayoutList lru_;
    std::unordered_map<std::string, LayoutList::iterator> layouts_;
    std::unordered_map<std::string, std::pair<std::weak_ptr<SDL_Texture>, uint64_t>> textures_;
    std::unordered_map<std::string, float> widths_;
    size_t hits_ = 0, misses_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // textures outliving us are not freed
};

}  // namespace pv
