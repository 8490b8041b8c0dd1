// The shop tiles' one-line labels, shrunk to their boxes, measure within them when really laid out.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>

#include "platform/core/object.h"
#include "platform/core/paths.h"
#include "platform/render/font_settings.h"
#include "platform/render/text.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/local_texts.h"
#include "screens/ui_skin.h"

namespace pv {
namespace {

// Checks FitLabelWidth against real font metrics: a text is put in a Label, shrunk, then measured
// by TextEngine at the size it came out with. The fixture keeps SDL_ttf initialised for the whole
// suite, since fonts cannot be opened without it. The texts are gathered first, partly from
// skins.json, so a new skin name is covered without a change here.
class ShopLabelFit : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// Gives the family key that Label and TextStyle take as text; a choice other than Vi or Other
// becomes "eng".
const char* Family(FontChoice c) {
    return c == FontChoice::Vi ? "vi" : c == FontChoice::Other ? "other" : "eng";
}

TEST_F(ShopLabelFit, EveryStatusLabelAndSkinNameFitsItsBox) {
    struct Text {
        std::string text;
        std::string font;
        float width, design;
    };
    std::vector<Text> texts;
    // The status button's label box and the name's, as the tile template has them.
    for (int l = 0; l < kLanguageCount; ++l) {
        SkinStatusLabels s = SkinStatusLabelsFor(l);
        texts.push_back({s.inUse, Family(s.font), 226, 38});
        texts.push_back({s.unlocked, Family(s.font), 226, 38});
    }
    std::ifstream in(FindDataDir() / "skins.json");
    for (auto& r : nlohmann::json::parse(in))
        texts.push_back({r["name"].get<std::string>(), "eng", 270, 40});
    texts.push_back({"Пайдаланылған Бұғатталған", "eng", 226, 38});  // a label far too long for one line

    FontRegistry fonts(FontSettings::Defaults(FindDataDir()));
    TextEngine engine(fonts, nullptr);
    for (const Text& t : texts) {
        Object o("Label");
        auto* rt = o.AddComponent<RectTransform>();
        // FitLabelWidth is given no width, so the box must be in place before it is called.
        rt->sizeDelta = {t.width, 80};
        auto* label = o.AddComponent<Label>();
        label->text = t.text;
        label->font = t.font;
        FitLabelWidth(*label, t.design);
        EXPECT_LE(label->fontSize, t.design);
        TextStyle style;
        style.font = t.font;
        style.size = label->fontSize;
        Vec2 size = engine.Measure(t.text, style);
        // A text that measured zero would pass the width check below without proving anything.
        EXPECT_GT(size.x, 0) << t.text;
        EXPECT_LE(size.x, t.width) << "\"" << t.text << "\" at " << label->fontSize;
    }
}

}  // namespace
}  // namespace pv
