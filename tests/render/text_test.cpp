// Text: a face per script run, rich text, wrapping, and the layout cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/render/painter.h"
#include "platform/render/text.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

// With rich text off, angle brackets would stay ordinary characters, so SplitSpans sees exactly
// the given text.
std::vector<StyledChar> Plain(const std::string& s) {
    TextStyle st;
    st.richText = false;
    return ParseRichText(s, st);
}

// Every row holds one script and must come back as one span, with digits and spaces absorbed into
// it, as in the Devanagari row. Script alone does not settle the face: under "eng", "Привет" stays
// on the CJK file while "Қазақ" moves to NotoSans-Regular, though both are Cyrl.
TEST(Text, RunsPickAFaceThatCoversEachScript) {
    FontRegistry fonts(FontSettings::Defaults(PV_DATA_DIR));
    struct Case {
        std::string family, text, script, fileStart;
    } cases[] = {
        {"eng", "设置", "Hani", "NotoSansCJK"},           {"eng", "Play", "Latn", "NotoSansCJK"},
        {"eng", "Қазақ", "Cyrl", "NotoSans-Regular"},     {"eng", "Привет", "Cyrl", "NotoSansCJK"},
        {"eng", "खेलें १२३", "Deva", "NotoSansDevanagari"},  {"eng", "ខ្មែរ", "Khmr", "NotoSansKhmer"},
        {"eng", "설정", "Hang", "NotoSansCJK"},           {"other", "ការកំណត់", "Khmr", "NotoSansKhmer"},
        {"vi", "Tiếng Việt", "Latn", "NotoSans-Regular"},
    };
    for (auto& c : cases) {
        auto spans = SplitSpans(fonts, c.family, Plain(c.text));
        ASSERT_EQ(spans.size(), 1u) << c.text;
        // A span's face is an index within its family, so the lookup needs the same family that
        // SplitSpans was given.
        const FontFaceSpec* face = fonts.Face(c.family, spans[0].face);
        ASSERT_NE(face, nullptr) << c.text;
        EXPECT_EQ(spans[0].script, c.script) << c.text;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(face->file.rfind(c.fileStart, 0), 0u) << c.text << " got " << face->file;
    }
}

TEST(Text, MixedLabelSplitsIntoRuns) {
    FontRegistry fonts(FontSettings::Defaults(PV_DATA_DIR));
    auto spans = SplitSpans(fonts, "eng", Plain("中文 Қазақ हिंदी ខ្មែរ"));
    std::vector<std::string> scripts;
    for (auto& s : spans)
        scripts.push_back(s.script);
    EXPECT_EQ(scripts, (std::vector<std::string>{"Hani", "Cyrl", "Deva", "Khmr"}));
    // The space after a run stays with it.
    EXPECT_EQ(EncodeUtf8(spans[0].text), "中文 ");
}

// Tags that are understood produce no characters, so the indexes count visible text: a is 0, b 1,
// c 2, d 3, and 4 is the "<" of the unknown tag. Index 3 shows that closing the size tag restores
// 20, and index 4 that bold ended with its tag.
TEST(Text, RichTextTags) {
    TextStyle st;
    st.size = 20;
    st.color = Color::White();
    auto chars = ParseRichText("a<color=#ff0000>b<size=40>c</size></color><b>d</b><i>e", st);
    std::string text;
    for (auto& c : chars)
        text += EncodeUtf8(std::u32string(1, c.c));
    EXPECT_EQ(text, "abcd<i>e");  // unknown tags stay literal
    EXPECT_EQ(chars[0].color, Color::White());
    EXPECT_EQ(chars[1].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(chars[2].size, 40);
    EXPECT_FLOAT_EQ(chars[3].size, 20);
    EXPECT_TRUE(chars[3].bold);
    EXPECT_FALSE(chars[4].bold);
}

// One font serves every size of a face: switching sizes back and forth draws, and measures, exactly what a
// font opened at that size does.
TEST(Text, OneFontPerFaceDrawsEverySizeAsAFreshOpen) {
    FontRegistry fonts(FontSettings::Defaults(PV_DATA_DIR));
    const FontFaceSpec* face = fonts.Face("eng", 0);
    ASSERT_NE(face, nullptr);
    const std::string path = fonts.settings().Resolve(*face).string();
    // Opened once at 19 as the reference pointer. Since later calls return this same font at
    // another size, a size holds only until the next Open of the face; open it again before
    // measuring or drawing.
    TTF_Font* first = fonts.Open(*face, 19, false);
    ASSERT_NE(first, nullptr);
    const SDL_Color ink{90, 58, 26, 255};
    // Sizes go up and down and 48 returns after 30, so anything left over from the previous size
    // would show as a difference.
    for (int size : {48, 19, 30, 48, 14}) {
        TTF_Font* shared = fonts.Open(*face, size, false);
        EXPECT_EQ(shared, first) << size;
        TTF_Font* fresh = TTF_OpenFontIndex(path.c_str(), size, face->index);
        ASSERT_NE(fresh, nullptr);
        // Hinting changes glyph pixels, so the fresh font needs the same mode as the shared one
        // for the rows to compare equal.
        TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
        EXPECT_EQ(TTF_FontAscent(shared), TTF_FontAscent(fresh)) << size;
        EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(fresh)) << size;
        SDL_Surface* a = TTF_RenderUTF8_Blended(shared, "Lv.20 普通模式", ink);
        SDL_Surface* b = TTF_RenderUTF8_Blended(fresh, "Lv.20 普通模式", ink);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w) << size;
        ASSERT_EQ(a->h, b->h) << size;
        // Compared row by row over the visible width times 4 bytes, because the bytes between the
        // row's end and the pitch are padding with no defined content.
        for (int y = 0; y < a->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                                  static_cast<Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4),
                      0)
                << "size " << size << " row " << y;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        TTF_CloseFont(fresh);
    }
}

// Members initialise in declaration order and each builds on earlier ones: the renderer draws into
// the surface, and the engine takes the world's fonts and the renderer. The tests never read the
// 64 by 64 surface; it only gives the renderer something to target.
struct TextEngineTest : ::testing::Test {
    RenderWorld rw;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<TextEngine> engine = std::make_unique<TextEngine>(rw.render->fonts(), renderer);
    ~TextEngineTest() override {
        // The engine has to go first, while the renderer behind its textures still exists, and the
        // surface last, because the software renderer draws into it.
        engine.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST_F(TextEngineTest, LayoutCacheHitsForTheSameTextAndStyle) {
    TextStyle st;
    auto a = engine->Layout("Hello 世界", st);
    auto b = engine->Layout("Hello 世界", st);
    // Equal pointers mean the second call handed back the same layout object rather than an equal
    // copy.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(engine->layoutMisses(), 1u);
    EXPECT_EQ(engine->layoutHits(), 1u);
    st.size = 50;
    auto c = engine->Layout("Hello 世界", st);
    // The first layout is still held by a, so its address cannot have been reused and a different
    // pointer really means a new layout.
    EXPECT_NE(c.get(), a.get());
    EXPECT_GT(c->size.x, a->size.x);
    EXPECT_EQ(engine->layoutMisses(), 2u);
}

TEST_F(TextEngineTest, LinesBreakAtNewlinesAndWrap) {
    TextStyle st;
    st.size = 24;
    auto two = engine->Layout("one\ntwo", st);
    EXPECT_EQ(two->lines.size(), 2u);
    // The empty line between the two breaks counts as a line and adds height.
    auto empty = engine->Layout("a\n\nb", st);
    EXPECT_EQ(empty->lines.size(), 3u);
    EXPECT_GT(empty->size.y, two->size.y);

    // The rows cover breaking at spaces, breaking Chinese text that has no spaces, and Cyrillic
    // words.
    struct Case {
        std::string text;
        float width;
    } cases[] = {
        {"the quick brown fox jumps over the lazy dog again and again", 200},
        {"这是一个很长的中文句子，用来测试自动换行是否正确。", 150},
        {"Налаштування гри та звуку для всіх рівнів", 180},
    };
    for (auto& c : cases) {
        st.wrapWidth = c.width;
        auto l = engine->Layout(c.text, st);
        EXPECT_GT(l->lines.size(), 1u) << c.text;
        for (auto& line : l->lines)
            EXPECT_LE(line.width, c.width + 0.5f) << c.text;
        // No line starts with the ideographic comma or full stop.
        for (auto& line : l->lines) {
            // Checked before indexing: a line names its runs by a first index and a count into the
            // layout's shared list, so an empty line would have no first run to read.
            ASSERT_GT(line.runCount, 0u);
            const std::string& first = l->runs[line.firstRun].text;
            EXPECT_NE(first.rfind("，", 0), 0u) << first;
            EXPECT_NE(first.rfind("。", 0), 0u) << first;
        }
    }
}

// Layout alone must leave each run with a texture, before anything is drawn. Strictly growing x
// shows that the runs keep text order without sharing a start, and the three scripts need a
// different face at each boundary.
TEST_F(TextEngineTest, RunsGetTexturesAndPositionsInOrder) {
    TextStyle st;
    auto l = engine->Layout("中文 Қазақ हिंदी", st);
    ASSERT_EQ(l->runs.size(), 3u);
    for (size_t i = 0; i < l->runs.size(); ++i) {
        EXPECT_NE(l->runs[i].texture, nullptr);
        if (i > 0) {
            EXPECT_GT(l->runs[i].rect.x, l->runs[i - 1].rect.x);
        }
    }
    EXPECT_NE(l->runs[0].face, l->runs[1].face);
    EXPECT_NE(l->runs[1].face, l->runs[2].face);
}

}  // namespace
}  // namespace pv::test
