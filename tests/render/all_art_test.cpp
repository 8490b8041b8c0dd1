// Every SVG the game ships rasterises to something visible, and every UI icon sits inside its own frame.
// A wrong arc flag or a path outside the viewBox leaves an icon as a sliver at an edge, which nothing
// else notices until a player sees a blank button.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Coverage {
    int w = 0, h = 0;
    long covered = 0;
    double cx = 0, cy = 0;  // centroid of the covered pixels, as a fraction of the raster
};

Coverage Rasterise(const std::filesystem::path& file, int size) {
    Coverage c;
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return c;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!raw) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return c;
    c.w = s->w;
    c.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) <= 16) continue;
            ++c.covered;
            c.cx += x + 0.5;
            c.cy += y + 0.5;
        }
    }
    if (c.covered > 0) {
        c.cx /= static_cast<double>(c.covered) * s->w;
        c.cy /= static_cast<double>(c.covered) * s->h;
    }
    SDL_FreeSurface(s);
    return c;
}

std::vector<std::filesystem::path> AllArt() {
    std::vector<std::filesystem::path> files;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(PV_DATA_DIR) / "art"))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    return files;
}

TEST(AllArt, EverySvgRendersVisiblePixels) {
    auto files = AllArt();
    ASSERT_GT(files.size(), 50u);
    for (const auto& f : files) {
        Coverage c = Rasterise(f, 64);
        EXPECT_GT(c.w, 0) << f << " did not load: " << IMG_GetError();
        EXPECT_GT(c.covered, 0) << f << " renders no visible pixel";
    }
}

TEST(AllArt, UiIconsAreCentredInTheirFrame) {
    for (const auto& f : AllArt()) {
        std::string name = f.filename().string();
        if (f.parent_path().filename() != "ui" || name.rfind("icon_", 0) != 0) continue;
        Coverage c = Rasterise(f, 128);
        ASSERT_GT(c.covered, 0) << f;
        EXPECT_GT(c.covered, c.w * c.h / 20) << f << " covers under 5 % of its frame";
        EXPECT_NEAR(c.cx, 0.5, 0.2) << f << " is drawn off-centre (cut by its frame?)";
        EXPECT_NEAR(c.cy, 0.5, 0.2) << f << " is drawn off-centre (cut by its frame?)";
    }
}

}  // namespace
