// A rig pose flattened into one SVG: rasterised, every attachment lands where the rig puts it, art upright.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/sprite.h"
#include "platform/rig/rig_svg.h"

namespace pv {
namespace {

using nlohmann::json;

// A red bar left of the origin, a two-colour sprite right of it (blue on top in the art), a green disc on a
// turned bone above; the sprite is shown twice so its ids must be told apart.
const char* kSvgRig = R"({
  "bones": [{"name": "root"}, {"name": "top", "parent": "root", "x": 0, "y": 2, "rotation": 90}],
  "slots": [{"name": "left", "bone": "root", "attachment": "bar"},
            {"name": "right", "bone": "root", "attachment": "card"},
            {"name": "again", "bone": "root", "attachment": "card"},
            {"name": "hat", "bone": "top", "attachment": "disc"},
            {"name": "lost", "bone": "root", "attachment": "missing"}],
  "skins": {"default": {
    "left": {"bar": {"shape": "rect", "x": -1, "width": 1, "height": 2, "fill": "#ff0000"}},
    "right": {"card": {"sprite": "t/card", "x": 1, "width": 1, "height": 2}},
    "again": {"card": {"sprite": "t/card", "x": 1, "y": -0.5, "width": 0.2, "height": 0.2}},
    "hat": {"disc": {"shape": "circle", "radius": 0.25, "fill": "#00ff00"}},
    "lost": {"missing": {"sprite": "t/none", "width": 0.1, "height": 0.1}}}}
})";

const char* kCard = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="5 5 10 20">
<rect id="half" x="5" y="5" width="10" height="10" fill="#0000ff"/>
<rect x="5" y="15" width="10" height="10" fill="#ffff00"/>
</svg>)";

Skeleton Pose(const char* text) {
    RigData d;
    std::string error;
    EXPECT_TRUE(ParseRigData(json::parse(text), d, error)) << error;
    Skeleton s;
    s.SetData({std::make_shared<const RigData>(std::move(d)), "", "test"});
    return s;
}

struct Pixel {
    Uint8 r, g, b, a;
};

TEST(RigSvg, RasterisedPoseMatchesTheRig) {
    SpriteLibrary sprites("/nonexistent");
    sprites.Add("t/card", kCard);
    Skeleton pose = Pose(kSvgRig);
    RigSvgOptions options;
    options.pixelsPerUnit = 100;
    options.margin = 0;
    std::string error;
    std::string svg = PoseToSvg(pose, sprites, options, error);
    ASSERT_FALSE(svg.empty()) << error;
    // Rig bounds x -1.5..1.5, y -1..2.25: the document is y down from the top edge.
    EXPECT_NE(svg.find("viewBox=\"-1.5 -2.25 3 3.25\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("id=\"p2_half\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("id=\"p3_half\""), std::string::npos) << svg;

    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 300, 325);
    SDL_RWclose(rw);
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(img);
    auto at = [&](float x, float y) {
        int px = static_cast<int>((x + 1.5f) * 100), py = static_cast<int>((2.25f - y) * 100);
        const Uint8* p = static_cast<const Uint8*>(img->pixels) + py * img->pitch + px * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    struct Case {
        float x, y;
        Pixel want;
    } cases[] = {
        {-1, 0, {255, 0, 0, 255}},       // the bar
        {1.3f, 0.5f, {0, 0, 255, 255}},  // the art's top half is up
        {1.3f, -0.2f, {255, 255, 0, 255}},
        {0, 2, {0, 255, 0, 255}},  // the disc on the turned bone
        {0, 0, {0, 0, 0, 0}},      // nothing between
    };
    for (const Case& c : cases) {
        Pixel p = at(c.x, c.y);
        EXPECT_EQ(p.a > 128, c.want.a > 128) << c.x << "," << c.y;
        if (c.want.a == 0) continue;
        EXPECT_NEAR(p.r, c.want.r, 8) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.want.g, 8) << c.x << "," << c.y;
        EXPECT_NEAR(p.b, c.want.b, 8) << c.x << "," << c.y;
    }
    SDL_FreeSurface(img);
}

TEST(RigSvg, APoseThatShowsNothingGivesNoPicture) {
    SpriteLibrary sprites("/nonexistent");
    Skeleton pose = Pose(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}]})");
    std::string error;
    EXPECT_EQ(PoseToSvg(pose, sprites, {}, error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pv
