// The drawing API every presentation module uses: textured quads, geometry, text and clip rectangles,
// all in target pixels (origin top left, y down), over one SDL renderer with its texture caches.
//
// Rotations are degrees counter-clockwise as the player sees them (the same sense as world and
// reference rotations), about the destination rectangle's centre unless a pivot is given.
#pragma once

#include <future>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/composite.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/render/view.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pv {

class SpriteLibrary;

struct Vertex {
    Vec2 position;  // target pixels
    Color color = Color::White();
    Vec2 uv;  // 0..1 over the texture; ignored without one
};

// One SDL renderer and what is cached for it: sprite rasters per size, text layouts and run textures.
class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, SpriteLibrary& sprites, FontRegistry& fonts);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SpriteLibrary& sprites() { return sprites_; }
    TextEngine& text() { return text_; }

    // The sprite rasterised near (pixelW × pixelH): sizes are rounded up to steps of about 6 %, so an
    // animated size reuses a few rasters; null when the SVG cannot be rasterised.
    SDL_Texture* SpriteTexture(const SpriteAsset& sprite, int pixelW, int pixelH);
    // For UI about to show: true when the raster SpriteTexture would give is made; otherwise its SVG is
    // rasterised on a worker thread (started here, at most two at a time) and a later call takes it in.
    // SpriteTexture waits for one under way rather than starting it again.
    bool PrepareRaster(const SpriteAsset& sprite, int pixelW, int pixelH);
    size_t rastersUnderWay() const { return underWay_.size(); }
    // The premultiplied pixels of a texture SpriteTexture gave on a software context (made on first
    // use, for compositing textured triangles); null for any other texture.
    const PremultipliedImage* TextureImage(SDL_Texture* texture);
    // The sprite such a texture was rasterised from; null for any other texture.
    const SpriteAsset* TextureSprite(SDL_Texture* texture) const;
    size_t rasterCount() const { return rasters_.size(); }
    size_t rotatedCount() const { return rotated_.size(); }
    size_t rasterBytes() const { return rasterBytes_ + rotatedBytes_; }  // pixels held by both caches
    // Pixel memory the size rasters and the turned rasters may hold (256 MB and 192 MB by default).
    void SetRasterBudget(size_t sizedBytes, size_t turnedBytes) {
        maxRasterBytes_ = sizedBytes, maxRotatedBytes_ = turnedBytes;
    }

    // The software renderer scales and rotates every textured draw anew, which is slow; there sprites are
    // drawn from rasters made once at exactly the drawn size, per 1° step and flip, kept here: as
    // premultiplied images composited straight into the target when it is known (see composite.h),
    // otherwise as textures. Null when the sprite cannot be rasterised.
    bool software() const { return software_; }
    struct Raster {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // kept by software contexts, the source of rotated rasters
        std::unique_ptr<PremultipliedImage> image;
        std::shared_ptr<const SpriteAsset> sprite;  // what a sized raster was made from
        int w = 0, h = 0;
    };
    Raster* RotatedRaster(const SpriteAsset& sprite, int pixelW, int pixelH, int angleStep, bool flipX,
                          bool flipY, bool image);

    // Target textures (screen sized) for alpha masks on renderers that have render targets and custom
    // blend modes: index 0 holds the masked drawing, 1 the masks' coverage. Null when unsupported.
    SDL_Texture* MaskTexture(int index, int w, int h);
    int maskWidth() const { return maskW_; }
    int maskHeight() const { return maskH_; }

    // The surface a software renderer draws into, for compositing sprites straight into it; null (the
    // default) draws everything through the renderer. The caller keeps it alive while it is set.
    void SetCompositeTarget(SDL_Surface* target);
    SDL_Surface* compositeTarget() const { return target_; }

private:
    Raster* FindRaster(const SpriteAsset& sprite, int pixelW, int pixelH);
    // An SVG rasterised at one size, and its ARGB8888 copy on software contexts; made on any thread.
    struct SvgPixels {
        SDL_Surface* surface = nullptr;
        SDL_Surface* argb = nullptr;
        std::string error;
    };
    static SvgPixels RasteriseSvg(const std::string& svg, int w, int h, bool argb);
    std::unordered_map<std::string, std::future<SvgPixels>> underWay_;

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    TextEngine text_;
    bool software_ = false;
    SDL_Surface* target_ = nullptr;
    SDL_Texture* maskTextures_[2] = {nullptr, nullptr};
    int maskW_ = 0, maskH_ = 0;
    // Looked up for every sprite drawn on the software renderer, so the key is plain data.
    struct RotatedKey {
        const SpriteAsset* sprite;
        int w, h, step, flips;
        bool operator==(const RotatedKey&) const = default;
    };
    struct RotatedKeyHash {
        size_t operator()(const RotatedKey& k) const {
            size_t h = std::hash<const void*>()(k.sprite);
            for (int v : {k.w, k.h, k.step, k.flips})
                h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    using RasterList = std::list<std::pair<std::string, Raster>>;
    using RotatedList = std::list<std::pair<RotatedKey, Raster>>;
    // Both caches are bounded by entries and by pixel memory: an animated size makes a raster a frame.
    size_t maxRasterBytes_ = size_t{256} << 20, maxRotatedBytes_ = size_t{192} << 20;
    RasterList rasterLru_;
    RotatedList rotatedLru_;
    size_t rasterBytes_ = 0, rotatedBytes_ = 0;
    std::unordered_map<std::string, RasterList::iterator> rasters_;
    std::unordered_map<SDL_Texture*, Raster*> byTexture_;  // sized rasters by their texture
    std::unordered_map<RotatedKey, RotatedList::iterator, RotatedKeyHash> rotated_;
};

class Painter {
public:
    Painter(RenderContext& context, const View& view) : ctx_(context), view_(view) {}

    const View& view() const { return view_; }
    RenderContext& context() { return ctx_; }
    SDL_Renderer* sdl() const { return ctx_.sdl(); }

    // --- textures
    // Null while preparing when the raster is not made yet (see BeginPrepare).
    SDL_Texture* SpriteTexture(const SpriteAsset& sprite, int pixelW, int pixelH) {
        if (preparing_ && !Ready(sprite, pixelW, pixelH)) return nullptr;
        return ctx_.SpriteTexture(sprite, pixelW, pixelH);
    }
    // By name (data/art/NAME.svg); null when missing.
    SDL_Texture* SvgTexture(const std::string& name, int pixelW, int pixelH);

    // --- drawing
    // `uv` (0..1) selects part of the texture (fills); `pivot` is a fraction of dst (default centre).
    void DrawTexture(SDL_Texture* texture, const RectF& dst, float rotation = 0, Color tint = Color::White(),
                     bool flipX = false, bool flipY = false, const RectF* uv = nullptr,
                     Vec2 pivot = {0.5f, 0.5f});
    // Rasterises at the drawn size and draws.
    void DrawSprite(const SpriteAsset& sprite, const RectF& dst, float rotation = 0,
                    Color tint = Color::White(), bool flipX = false, bool flipY = false,
                    const RectF* uv = nullptr, Vec2 pivot = {0.5f, 0.5f});
    void FillRect(const RectF& rect, Color color);
    // The whole target, ignoring the clip; the colour is drawn opaque.
    void Clear(Color color);
    // Triangles; `indices` may be empty (then every three vertices form one).
    void DrawGeometry(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                      SDL_Texture* texture = nullptr);
    // A stroked polyline with per-point width and colour interpolated from start to end, round joins and
    // round caps (`capSegments` 0 gives butt ends).
    void DrawPolyline(const std::vector<Vec2>& points, float widthStart, float widthEnd, Color colorStart,
                      Color colorEnd, bool loop = false, int capSegments = 6);

    // --- text
    std::shared_ptr<const TextLayout> LayoutText(std::string_view text, const TextStyle& style) {
        return ctx_.text().Layout(text, style);
    }
    // Aligns the layout inside `box` by its alignment; `tint` multiplies every run's colour; `rotation`
    // turns the whole text about the box's centre.
    void DrawText(const TextLayout& layout, const RectF& box, Color tint = Color::White(),
                  float rotation = 0);
    void DrawText(std::string_view text, const TextStyle& style, const RectF& box) {
        DrawText(*LayoutText(text, style), box);
    }

    // --- alpha masks. What is drawn between BeginMaskLayer and EndMaskLayer shows only inside `region`
    // and, by alpha, where the shapes given to AddMaskCoverage cover (inside) or do not (outside).
    // Begin is false when this target cannot mask by alpha (then nothing changed); layers do not nest.
    bool BeginMaskLayer(const RectF& region);
    void AddMaskCoverage(const SpriteAsset& sprite, const RectF& dst, float rotation, bool flipX, bool flipY,
                         Vec2 pivot);
    void EndMaskLayer(bool inside);

    // --- preparing UI about to show. Between BeginPrepare and EndPrepare nothing reaches the target: a
    // sprite drawn makes the rasters its draw would use (its SVG on a worker thread, the exact size here),
    // text is laid out, everything else is skipped. EndPrepare gives the number of draws whose rasters
    // were not ready yet (drawing them again later finishes them).
    void BeginPrepare() { preparing_ = true, missing_ = 0; }
    int EndPrepare() {
        preparing_ = false;
        return missing_;
    }
    bool preparing() const { return preparing_; }

    // --- clipping: nested rectangles intersect; Pop restores the previous one.
    void PushClip(const RectF& rect);
    void PopClip();
    const RectF* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

private:
    bool Ready(const SpriteAsset& sprite, int pixelW, int pixelH) {
        if (ctx_.PrepareRaster(sprite, pixelW, pixelH)) return true;
        ++missing_;
        return false;
    }
    void PrepareSprite(const SpriteAsset& sprite, const RectF& dst, float rotation, bool flipX, bool flipY,
                       const RectF* uv);
    // The turned raster for a sprite drawn at `dst` on a software context, and its top left; null when the
    // sprite is too large to keep turned rasters of, or cannot be rasterised.
    RenderContext::Raster* PlaceTurned(const SpriteAsset& sprite, const RectF& dst, float rotation,
                                       bool flipX, bool flipY, Vec2 pivot, bool image, float& left,
                                       float& top);
    PixelRect ToPixels(const RectF& r) const;
    // An upright quad of one colour showing a sprite texture (a UI image, a fill), drawn as the sprite
    // clipped to the quad; false when the geometry is anything else.
    bool DrawUprightQuad(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                         SDL_Texture* texture);
    void ApplyClip();
    PixelRect TargetClip(SDL_Surface* target) const;  // the current clip in the target's pixels
    bool ClippedOut() const;                          // the current clip is empty: nothing shows
    RenderContext& ctx_;
    View view_;
    std::vector<RectF> clips_;
    bool preparing_ = false;
    int missing_ = 0;
    struct MaskLayer {
        bool active = false, gpu = false, coverageStarted = false;
        PixelRect region;
        std::vector<uint32_t> before;   // software: the region's pixels when the layer began
        std::vector<uint8_t> coverage;  // software: the masks' alpha over the region
        SDL_Texture* previousTarget = nullptr;
    } mask_;
};

}  // namespace pv
