// Text layout: rich-text parsing, script runs with a covering face each, greedy line breaking, shaping
// and rasterising through SDL_ttf (HarfBuzz), with layouts and run textures cached.
#include "platform/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace pv {

// ---------------------------------------------------------------- UTF-8

std::u32string DecodeUtf8(std::string_view s) {
    // Malformed input does not stop the decode: a bad byte becomes U+FFFD and the scan moves on by
    // one byte, so the output has at most one code point per input byte and the reserve suffices.
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE3 >> 4 is 14, so three bytes. A stray
        // continuation byte (0x80 to 0xBF) matches no pattern and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; the loop then adds six bits per continuation
        // byte. E3 81 82 goes 0x3, 0xC1, 0x3042.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is consumed, so valid text behind it
        // survives: C3 41 gives U+FFFD and then "A".
        i += ok ? len : 1;
    }
    return out;
}

// Inverse of DecodeUtf8, picking one to four bytes by the size of the code point. The cache keys
// and the strings handed to SDL_ttf both come from here.
std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---------------------------------------------------------------- scripts

namespace {

// Both ends are included.
bool In(char32_t c, char32_t a, char32_t b) {
    return c >= a && c <= b;
}

// Marks that must stay with the character before them (no line break, same run).
bool IsMark(char32_t c) {
    // Covers combining diacritics, Devanagari, Khmer and Thai signs, the zero-width joiner and
    // non-joiner, and variation selectors. SplitSpans and the line breaker both rely on this list,
    // so a change here moves span borders as well as line breaks.
    return In(c, 0x0300, 0x036F) || In(c, 0x0900, 0x0903) || In(c, 0x093A, 0x094F) || In(c, 0x0951, 0x0957) ||
           In(c, 0x0962, 0x0963) || In(c, 0x17B4, 0x17D3) || c == 0x17DD || c == 0x0E31 ||
           In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E) || c == 0x200C || c == 0x200D ||
           In(c, 0xFE00, 0xFE0F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x20D0, 0x20FF);
}

// After a virama or coeng the next consonant belongs to the same cluster.
bool JoinsNext(char32_t c) {
    // Both signs are also in IsMark, so they attach backwards as well: U+0915 U+094D U+0937 holds
    // together from end to end.
    return c == 0x094D || c == 0x17D2;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// Characters a line may break before and after without a space.
bool BreaksFreely(char32_t c) {
    // Hangul syllables are not listed, so Korean text wraps at its spaces like Latin does.
    return In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0x3040, 0x30FF) || In(c, 0xF900, 0xFAFF) ||
           In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFFEF) || In(c, 0x20000, 0x2FFFF);
}

// Closing punctuation never starts a line and opening punctuation never ends one.
bool NoBreakBefore(char32_t c) {
    // Besides closing marks the set holds "・", "ー" and "%", which also stay with the character
    // before them.
    static const std::u32string_view kSet = U"、。，．！？）」』】〉》〕”’：；,.!?)]}%・ー";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static const std::u32string_view kSet = U"（「『【〈《〔“‘([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// Normalises scripts that shape alike into one run class.
const char* RunScript(const char* s) {
    // Kana and Han become one class, so a Japanese sentence that mixes them is not cut at each
    // change between the two. The result is a string literal or the argument itself, so nobody has
    // to free it.
    std::string_view v(s);
    if (v == "Hira" || v == "Kana") return "Hani";
    return s;
}

}  // namespace

// Classifies by code point ranges alone. A character outside them, such as a digit or a Greek
// letter, ends up as "Zyyy" and takes its script from its neighbours in SplitSpans.
const char* ScriptOf(char32_t c) {
    if (In(c, 'A', 'Z') || In(c, 'a', 'z') || In(c, 0x00C0, 0x024F) || In(c, 0x1E00, 0x1EFF) ||
        In(c, 0x0250, 0x02AF))
        return c == 0x00D7 || c == 0x00F7 ? "Zyyy" : "Latn";
    // The multiplication and division signs lie inside the Latin range tested above but count as
    // common, so they do not force a Latin run inside other text.
    if (In(c, 0x0400, 0x052F) || In(c, 0x2DE0, 0x2DFF) || In(c, 0xA640, 0xA69F)) return "Cyrl";
    if (In(c, 0x0900, 0x097F) || In(c, 0xA8E0, 0xA8FF)) return "Deva";
    if (In(c, 0x1780, 0x17FF) || In(c, 0x19E0, 0x19FF)) return "Khmr";
    if (In(c, 0x0E00, 0x0E7F)) return "Thai";
    if (In(c, 0x3040, 0x309F)) return "Hira";
    if (In(c, 0x30A0, 0x30FF) || In(c, 0x31F0, 0x31FF)) return "Kana";
    if (In(c, 0xAC00, 0xD7AF) || In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F)) return "Hang";
    if (In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x2FFFF))
        return "Hani";
    if (In(c, 0x0300, 0x036F) || c == 0x200C || c == 0x200D) return "Zinh";
    return "Zyyy";
}

// ---------------------------------------------------------------- fonts

FontRegistry::FontRegistry(FontSettings settings) : settings_(std::move(settings)) {
    // A failure is logged and construction goes on; fonts then fail to open later, which callers
    // see as null.
    if (TTF_Init() != 0) LogError(Format("SDL_ttf: {}", TTF_GetError()));
}

// Fonts have to be closed before TTF_Quit shuts the library down. A probe can be null because
// failed opens are remembered there, while open_ only receives fonts that did open.
FontRegistry::~FontRegistry() {
    for (auto& [k, f] : open_)
        TTF_CloseFont(f.font);
    for (auto& [k, f] : probes_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

// An unknown family falls back to the first configured one, just as in FaceFor and SplitSpans; the
// three must agree, because a face index only means something within one chain. Index -1 (no
// loadable face) gives null. The pointer refers into settings_, so it is not the caller's to free.
const FontFaceSpec* FontRegistry::Face(const std::string& family, int faceIndex) const {
    const FontFamilySpec* fam = settings_.Family(family);
    if (!fam) fam = settings_.families.empty() ? nullptr : &settings_.families.front();
    if (!fam || faceIndex < 0 || faceIndex >= static_cast<int>(fam->chain.size())) return nullptr;
    return &fam->chain[faceIndex];
}

// The returned font stays owned by the registry. Its size is shared state: a later call for the
// same face and weight with another size changes the font an earlier caller still holds.
TTF_Font* FontRegistry::Open(const FontFaceSpec& face, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Regular and bold need separate entries because the style is set on the font object when it
    // is opened, and a resize does not change it.
    std::string key = face.Key() + (bold ? "@b" : "@");
    if (auto it = open_.find(key); it != open_.end()) {
        // Opening a face costs about a millisecond (the CJK collection's tables); a new size of an open one
        // costs nothing, and draws the same pixels.
        if (it->second.size != pixelSize && TTF_SetFontSize(it->second.font, pixelSize) == 0)
            it->second.size = pixelSize;
        // If the resize failed, the font keeps its old size and the caller gets null instead of
        // glyphs of the wrong size.
        return it->second.size == pixelSize ? it->second.font : nullptr;
    }
    auto path = settings_.Resolve(face);
    // Failures are not stored in open_, so the next call tries again.
    if (path.empty()) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(path.string().c_str(), pixelSize, face.index);
    if (!f) {
        LogWarn(Format("font {}: {}", path.string(), TTF_GetError()));
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open_[key] = {f, pixelSize};
    return f;
}

// Coverage does not depend on size, so one small font per face answers for all sizes, and keeping
// it apart from open_ means a query never resizes a font used for drawing. Null is cached too, so
// a file that will not open is tried once.
TTF_Font* FontRegistry::ProbeFont(const FontFaceSpec& face) {
    std::string key = face.Key();
    if (auto it = probes_.find(key); it != probes_.end()) return it->second;
    auto path = settings_.Resolve(face);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.string().c_str(), 12, face.index);
    probes_[key] = f;
    return f;
}

bool FontRegistry::Covers(const FontFaceSpec& face, char32_t c) {
    // The reference stays valid through the ProbeFont call, which only changes probes_. A face
    // that cannot be opened is cached as not covering the character.
    auto& cache = covers_[face.Key()];
    if (auto it = cache.find(c); it != cache.end()) return it->second;
    TTF_Font* probe = ProbeFont(face);
    bool yes = probe && TTF_GlyphIsProvided32(probe, c);
    cache[c] = yes;
    return yes;
}

// Walks the chain in order. If face 0 cannot be opened, face 1 lacks the glyph and face 2 has it,
// the result is 2; if none has it, the result is 1, the first that loads.
int FontRegistry::FaceFor(const std::string& family, char32_t c) {
    const FontFamilySpec* fam = settings_.Family(family);
    std::string famName = family;
    if (!fam) {
        if (settings_.families.empty()) return -1;
        fam = &settings_.families.front();
        famName = fam->name;
    }
    // Keyed by the resolved name, so unknown families share the entries of the first family. A
    // result of -1 is cached as well.
    auto& cache = choice_[famName];
    if (auto it = cache.find(c); it != cache.end()) return it->second;
    int firstLoadable = -1, chosen = -1;
    for (int i = 0; i < static_cast<int>(fam->chain.size()); ++i) {
        if (!Loadable(fam->chain[i])) continue;
        if (firstLoadable < 0) firstLoadable = i;
        if (Covers(fam->chain[i], c)) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) chosen = firstLoadable;
    cache[c] = chosen;
    return chosen;
}

// ---------------------------------------------------------------- runs

std::vector<TextSpan> SplitSpans(FontRegistry& fonts, const std::string& family,
                                 const std::vector<StyledChar>& chars) {
    size_t n = chars.size();
    // Scripts: marks and joined consonants inherit; common characters (spaces, digits, punctuation) take
    // the script before them, or after them at the start; all-common text is Latin.
    std::vector<const char*> script(n, nullptr);
    // Only characters with a script of their own are filled in here, plus those that copy their
    // predecessor. Common ones stay null for the passes below.
    for (size_t i = 0; i < n; ++i) {
        const char* s = RunScript(ScriptOf(chars[i].c));
        bool inherit =
            std::string_view(s) == "Zinh" || IsMark(chars[i].c) || (i > 0 && JoinsNext(chars[i - 1].c));
        if (inherit)
            script[i] = i > 0 ? script[i - 1] : nullptr;
        else if (std::string_view(s) != "Zyyy")
            script[i] = s;
    }
    // Forward first, then backward, so the script before a common character wins. In "3 кг" the
    // digit and the space have nothing before them and get "Cyrl" from the backward pass.
    for (size_t i = 1; i < n; ++i)
        if (!script[i]) script[i] = script[i - 1];
    for (size_t i = n; i-- > 1;)
        if (!script[i - 1]) script[i - 1] = script[i];
    for (auto& s : script)
        if (!s) s = "Latn";

    // One face per script run when some face covers all of it, so a word never mixes designs.
    std::vector<int> face(n, -1);
    // Same fallback as FontRegistry::Face, so the indices stored in the spans refer to the same
    // chain.
    const FontFamilySpec* fam = fonts.settings().Family(family);
    if (!fam && !fonts.settings().families.empty()) fam = &fonts.settings().families.front();
    for (size_t i = 0; i < n;) {
        size_t j = i;
        // Compares the text of the names, not the pointers.
        while (j < n && std::string_view(script[j]) == script[i])
            ++j;
        int chosen = -1;
        for (int f = 0; fam && f < static_cast<int>(fam->chain.size()) && chosen < 0; ++f) {
            const FontFaceSpec& spec = fam->chain[f];
            if (!fonts.Loadable(spec)) continue;
            bool all = true;
            // Spaces and U+200B are not required of a face; otherwise a font without an
            // ideographic space would lose a run whose letters it has.
            for (size_t k = i; k < j && all; ++k)
                if (!IsSpace(chars[k].c) && chars[k].c != 0x200B && !fonts.Covers(spec, chars[k].c))
                    all = false;
            if (all) chosen = f;
        }
        for (size_t k = i; k < j; ++k)
            face[k] = chosen >= 0 ? chosen : fonts.FaceFor(family, chars[k].c);
        i = j;
    }

    std::vector<TextSpan> spans;
    for (size_t i = 0; i < n; ++i) {
        const StyledChar& c = chars[i];
        // A span is measured and rendered by one SDL_ttf call, which takes one font, size, script
        // and colour, so a change in any of these starts a new span.
        bool same = !spans.empty() && spans.back().face == face[i] && spans.back().script == script[i] &&
                    spans.back().size == c.size && spans.back().bold == c.bold &&
                    spans.back().color == c.color;
        // Marks and joined consonants never start a span of their own.
        if (!same && !spans.empty() && (IsMark(c.c) || (i > 0 && JoinsNext(chars[i - 1].c)))) same = true;
        // A mark kept in the previous span takes that span's face and colour even if its own
        // differ, because shaping has to see it together with its base.
        if (!same) spans.push_back({{}, family, face[i], script[i], c.size, c.bold, c.color});
        spans.back().text.push_back(c.c);
    }
    return spans;
}

// ---------------------------------------------------------------- rich text

std::vector<StyledChar> ParseRichText(std::string_view utf8, const TextStyle& style) {
    std::u32string text = DecodeUtf8(utf8);
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // The bottom entry of both stacks is the caller's style. Closing tags pop only while something
    // lies above it, so back() is valid throughout.
    std::vector<Color> colors{style.color};
    std::vector<float> sizes{style.size};
    int bold = style.bold ? 1 : 0;
    auto tagAt = [&](size_t i, std::u32string& tag) {
        // Gives the index just after ">", or 0 when there is no tag; 0 is free for this because a
        // real result lies beyond the "<". The limit allows at most 31 characters between the
        // brackets.
        size_t close = text.find(U'>', i);
        if (close == std::u32string::npos || close - i > 32) return size_t(0);
        tag = text.substr(i + 1, close - i - 1);
        return close + 1;
    };
    for (size_t i = 0; i < text.size();) {
        if (style.richText && text[i] == U'<') {
            std::u32string tag32;
            size_t after = tagAt(i, tag32);
            std::string tag = EncodeUtf8(tag32);
            bool handled = true;
            if (after == 0) {
                handled = false;
            } else if (tag.rfind("color=", 0) == 0) {
                std::string v = tag.substr(6);
                // Quotes are removed before the length test, so a quoted "#ff0000" shrinks from 9
                // characters to 7. Only the length is checked here: 7 for #rrggbb, 9 with two
                // alpha digits.
                if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                if (v.size() == 7 || v.size() == 9)
                    colors.push_back(Color::FromHex(v));
                else
                    handled = false;
            } else if (tag == "/color" && colors.size() > 1) {
                colors.pop_back();
            } else if (tag.rfind("size=", 0) == 0) {
                char* end = nullptr;
                float v = std::strtof(tag.c_str() + 5, &end);
                // The whole value must be a number: "size=24px" stays literal, and so does "size="
                // because it parses as 0. With richSizeScale 1.5, "size=24" pushes 36.
                if (end && *end == 0 && v > 0)
                    sizes.push_back(v * style.richSizeScale);
                else
                    handled = false;
            } else if (tag == "/size" && sizes.size() > 1) {
                sizes.pop_back();
            } else if (tag == "b") {
                // A counter rather than a flag, so nested tags close one at a time. "/b" cannot go
                // below the style's own bold.
                ++bold;
            } else if (tag == "/b" && bold > (style.bold ? 1 : 0)) {
                --bold;
            } else {
                handled = false;
            }
            if (handled) {
                i = after;
                continue;
            }
        }
        // For a rejected tag only the "<" is emitted and the scan resumes right behind it, so a
        // valid tag further inside is still found. Line feeds are kept, since Build splits
        // paragraphs on them.
        if (text[i] != U'\r') out.push_back({text[i], sizes.back(), bold > 0, colors.back()});
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------- layout

TextEngine::~TextEngine() {
    // Clear has to run while the flag is still true: dropping the cached layouts runs the texture
    // deleters, which do nothing once it is false. Textures in layouts a caller still holds are
    // then left to SDL, which frees them with their renderer.
    Clear();
    *alive_ = false;
}

void TextEngine::Clear() {
    // The map holds iterators into lru_, so both must be emptied together. The hit and miss counts
    // are kept.
    layouts_.clear();
    lru_.clear();
    textures_.clear();
    widths_.clear();
}

// The size is rounded just as Prepare rounds it for the font, so 35.6 and 36.2 share an entry.
// Colour is left out because it does not affect the width.
static std::string SpanKey(const TextSpan& s, const FontFaceSpec& face) {
    return face.Key() + "|" + std::to_string(static_cast<int>(std::lround(s.size))) + (s.bold ? "b" : "") +
           "|" + s.script + "|" + EncodeUtf8(s.text);
}

// Alpha is left out on purpose: the texture is rendered opaque and alpha goes into the run's
// colour, so a fading label reuses one texture.
static std::string ColoredKey(const TextSpan& s, const FontFaceSpec& face) {
    return Format("{}|{:.3f},{:.3f},{:.3f}", SpanKey(s, face), s.color.r, s.color.g, s.color.b);
}

// Size, direction and script are state on a font shared by many spans, so this must run for a span
// right before that span is measured or rendered. On null the caller has to skip the span;
// otherwise `face` is set too.
static TTF_Font* Prepare(FontRegistry& fonts, const TextSpan& s, const FontFaceSpec*& face) {
    face = fonts.Face(s.family, s.face);
    if (!face) return nullptr;
    TTF_Font* f = fonts.Open(*face, static_cast<int>(std::lround(s.size)), s.bold);
    if (!f) return nullptr;
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, s.script.c_str());
    return f;
}

float TextEngine::SpanWidth(const TextSpan& s) {
    const FontFaceSpec* face = nullptr;
    TTF_Font* f = Prepare(fonts_, s, face);
    // A span without a usable font takes no room, matching Build, which leaves it out of the line.
    if (!f) return 0;
    std::string key = SpanKey(s, *face);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, EncodeUtf8(s.text).c_str(), &w, &h);
    widths_[key] = static_cast<float>(w);
    return static_cast<float>(w);
}

std::shared_ptr<SDL_Texture> TextEngine::SpanTexture(const TextSpan& s, int& w, int& h) {
    const FontFaceSpec* face = nullptr;
    TTF_Font* f = Prepare(fonts_, s, face);
    w = h = 0;
    if (!f) return nullptr;
    std::string key = ColoredKey(s, *face);
    if (auto it = textures_.find(key); it != textures_.end()) {
        // The cache holds weak references and the layouts own the textures. An expired entry is
        // rendered again and overwritten below.
        if (auto t = it->second.first.lock()) {
            SDL_QueryTexture(t.get(), nullptr, nullptr, &w, &h);
            return t;
        }
    }
    std::string utf8 = EncodeUtf8(s.text);
    // Glyphs in their own colour: drawing then needs no colour modulation (slow on the software renderer).
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Color color{byte(s.color.r), byte(s.color.g), byte(s.color.b), 255};
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, utf8.c_str(), color);
    if (!surf) return nullptr;
    // Without a renderer there is no texture, but the surface still supplies width and height, so
    // layouts can be measured.
    SDL_Texture* raw = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surf) : nullptr;
    w = surf->w, h = surf->h;
    SDL_FreeSurface(surf);
    if (!raw) return nullptr;
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    // The deleter captures the shared flag, not the engine, because the texture may outlive the
    // engine.
    auto alive = alive_;
    std::shared_ptr<SDL_Texture> t(raw, [alive](SDL_Texture* tex) {
        if (*alive) SDL_DestroyTexture(tex);
    });
    textures_[key] = {t, 0};
    return t;
}

std::shared_ptr<const TextLayout> TextEngine::Layout(std::string_view text, const TextStyle& style) {
    // Values that agree after rounding share a layout, for instance wrap widths that round to the
    // same tenth of a pixel. A new style field that affects layout must be added here, or stale
    // layouts would be returned.
    std::string key = Format(
        "{}|{:.2f}|{:.3f},{:.3f},{:.3f},{:.3f}|{}|{:.1f}|{}{}|{:.2f}|{:.3f}|", style.font, style.size,
        style.color.r, style.color.g, style.color.b, style.color.a, static_cast<int>(style.align),
        style.wrapWidth, style.richText ? 1 : 0, style.bold ? 1 : 0, style.lineSpacing, style.richSizeScale);
    key.append(text);
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        ++hits_;
        // splice relinks the node without invalidating iterators, so the one stored in layouts_
        // stays correct.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    ++misses_;
    auto layout = Build(text, style);
    lru_.emplace_front(key, layout);
    layouts_[key] = lru_.begin();
    constexpr size_t kMaxLayouts = 512;
    while (lru_.size() > kMaxLayouts) {
        // The map entry goes first, because its key is read from the list node that is then
        // popped. A caller's shared_ptr keeps an evicted layout alive.
        layouts_.erase(lru_.back().first);
        lru_.pop_back();
    }
    // Drop texture entries whose layouts are gone.
    if (textures_.size() > 4 * kMaxLayouts) {
        for (auto it = textures_.begin(); it != textures_.end();)
            it = it->second.first.expired() ? textures_.erase(it) : std::next(it);
    }
    // Widths are plain numbers that nothing refers to, so the whole cache can be dropped and
    // refilled on demand.
    if (widths_.size() > 16384) widths_.clear();
    return layout;
}

std::shared_ptr<TextLayout> TextEngine::Build(std::string_view text, const TextStyle& style) {
    auto layout = std::make_shared<TextLayout>();
    layout->align = style.align;
    std::vector<StyledChar> chars;
    if (style.richText) {
        chars = ParseRichText(text, style);
    } else {
        for (char32_t c : DecodeUtf8(text))
            if (c != U'\r') chars.push_back({c, style.size, style.bold, style.color});
    }

    // Paragraphs at "\n"; within them, break units (a word with its trailing spaces, or one CJK char).
    std::vector<std::vector<StyledChar>> lines;
    std::vector<StyledChar> para;
    // Measures the range [a, b) by splitting it afresh, as the finished line is split further
    // down, so scripts and faces are chosen from the same characters. The width cache keeps the
    // repeated calls affordable.
    auto measure = [&](const std::vector<StyledChar>& cs, size_t a, size_t b) {
        std::vector<StyledChar> sub(cs.begin() + a, cs.begin() + b);
        float w = 0;
        for (auto& s : SplitSpans(fonts_, style.font, sub))
            w += SpanWidth(s);
        return w;
    };
    auto flushParagraph = [&]() {
        if (style.wrapWidth <= 0 || para.empty()) {
            // An empty paragraph still yields a line, so "a\n\nb" gives three.
            lines.push_back(para);
            para.clear();
            return;
        }
        std::vector<size_t> cuts{0};  // unit starts
        for (size_t i = 1; i < para.size(); ++i) {
            char32_t p = para[i - 1].c, c = para[i].c;
            // These bans come before the permissions below. A space never starts a unit, so "ab
            // cd" is cut at 0 and 3, and "日本。" at 0 and 1, with the full stop kept on "本".
            if (IsMark(c) || JoinsNext(p) || IsSpace(c) || NoBreakBefore(c) || NoBreakAfter(p)) continue;
            if (IsSpace(p) || p == 0x200B || BreaksFreely(c) || BreaksFreely(p)) cuts.push_back(i);
        }
        // The end acts as a closing cut, so unit u is the range from cuts[u] to cuts[u + 1].
        cuts.push_back(para.size());
        // Lines are contiguous ranges of the paragraph; a candidate is measured whole, so kerning and
        // shaping across unit boundaries count.
        size_t lineStart = 0;
        bool lineEmpty = true;
        for (size_t u = 0; u + 1 < cuts.size(); ++u) {
            size_t a = cuts[u], b = cuts[u + 1];
            // Trailing spaces do not count against the width, so a word that just fits is not
            // pushed down by the space after it.
            size_t bTrim = b;
            while (bTrim > a && IsSpace(para[bTrim - 1].c))
                --bTrim;
            // With a wrap width of 100, if "aaa bbb" measures 90 and "aaa bbb ccc" 140, the line
            // ends before "ccc", which starts the next one and is tested again on its own below.
            if (!lineEmpty && measure(para, lineStart, bTrim) > style.wrapWidth) {
                lines.emplace_back(para.begin() + lineStart, para.begin() + a);
                lineStart = a;
                lineEmpty = true;
            }
            // A unit wider than the whole line is cut between clusters.
            if (lineEmpty && measure(para, a, bTrim) > style.wrapWidth) {
                size_t start = a;
                for (size_t k = a + 1; k <= bTrim; ++k) {
                    if (k < bTrim && (IsMark(para[k].c) || JoinsNext(para[k - 1].c))) continue;
                    // With 10 pixel characters and a wrap width of 35, four measure 40, so the cut
                    // falls after three and the next piece starts there. Requiring two characters
                    // means the cut moves forward by at least one, even when a single character is
                    // too wide.
                    if (k > start + 1 && measure(para, start, k) > style.wrapWidth) {
                        size_t cut = k - 1;
                        while (cut > start + 1 && (IsMark(para[cut].c) || JoinsNext(para[cut - 1].c)))
                            --cut;
                        lines.emplace_back(para.begin() + start, para.begin() + cut);
                        start = cut;
                    }
                }
                // The last piece is not emitted; it opens the current line, and following units
                // may still join it.
                lineStart = start;
            }
            lineEmpty = false;
        }
        lines.emplace_back(para.begin() + lineStart, para.end());
        para.clear();
    };
    for (auto& c : chars) {
        if (c.c == U'\n')
            flushParagraph();
        else
            para.push_back(c);
    }
    // Runs even for empty text, so a layout has at least one line and therefore a height.
    flushParagraph();

    float y = 0, widest = 0;
    for (auto& lineChars : lines) {
        // Trailing spaces are dropped before measuring, so line.width ends at the last visible
        // character.
        while (!lineChars.empty() && IsSpace(lineChars.back().c))
            lineChars.pop_back();
        TextLine line;
        line.y = y;
        line.firstRun = layout->runs.size();
        auto spans = SplitSpans(fonts_, style.font, lineChars);
        // The tallest ascent must be known before any run is placed, hence two passes over the
        // spans.
        int ascent = 0, skip = 0;
        for (auto& s : spans) {
            const FontFaceSpec* face = nullptr;
            if (TTF_Font* f = Prepare(fonts_, s, face)) {
                ascent = std::max(ascent, TTF_FontAscent(f));
                skip = std::max(skip, TTF_FontLineSkip(f));
            }
        }
        if (spans.empty()) {
            const FontFaceSpec* face = fonts_.Face(style.font, 0);
            if (TTF_Font* f =
                    face ? fonts_.Open(*face, static_cast<int>(std::lround(style.size)), false) : nullptr)
                skip = TTF_FontLineSkip(f);
            else
                skip = static_cast<int>(style.size * 1.2f);
        }
        float x = 0;
        for (auto& s : spans) {
            const FontFaceSpec* face = nullptr;
            // Prepared again because a later span in the first pass may have set the same font to
            // another size.
            TTF_Font* f = Prepare(fonts_, s, face);
            if (!f) continue;
            int w = 0, h = 0;
            TextRun run;
            // A blank span only moves x forward; it is not stored as a run.
            bool blank = std::all_of(s.text.begin(), s.text.end(), IsSpace);
            if (blank) {
                w = static_cast<int>(SpanWidth(s));
                h = TTF_FontHeight(f);
            } else {
                run.texture = SpanTexture(s, w, h);
            }
            // Puts all spans on one baseline: with a line ascent of 40, a span with ascent 30
            // starts 10 pixels lower. x counts from the line's own left end, as alignment is not
            // applied here.
            run.rect = {x, y + static_cast<float>(ascent - TTF_FontAscent(f)), static_cast<float>(w),
                        static_cast<float>(h)};
            run.color = {1, 1, 1, s.color.a};  // the texture has the colour; only alpha is left to apply
            run.face = face->Key();
            run.text = EncodeUtf8(s.text);
            run.script = s.script;
            x += static_cast<float>(w);
            if (!blank) layout->runs.push_back(std::move(run));
        }
        line.runCount = layout->runs.size() - line.firstRun;
        line.width = x;
        // Spacing scales the whole line step: a skip of 44 at 1.5 moves the next line down by 66.
        line.height = static_cast<float>(skip) * style.lineSpacing;
        widest = std::max(widest, x);
        y += line.height;
        layout->lines.push_back(line);
    }
    layout->size = {widest, y};
    return layout;
}

}  // namespace pv
