// Drawing over one SDL renderer: sprite rasters per size, quads, geometry, polylines, text and clips.
#include "platform/render/painter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <climits>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/composite.h"

namespace pv {

namespace {

// Sizes rise in steps of at most about 6 %, so an animated size reuses a handful of rasters.
int QuantizeSize(int v) {
    // Clamping first bounds both the loop below and the raster memory one sprite can ask for.
    v = std::clamp(v, 1, 4096);
    if (v <= 16) return 16;
    int p = 1;
    while (p * 2 <= v)
        p *= 2;
    // The step is a sixteenth of the largest power of two not above v, and at least 4; rounding
    // goes up, so a raster is not smaller than asked within the 4096 limit. For 1000, p is 512 and
    // the step 32, which gives 1024; for 100, p is 64 and the step 4, which leaves 100.
    int step = std::max(4, p / 16);
    return std::min(4096, (v + step - 1) / step * step);
}

// Clamping comes before the cast, because a value outside 0..255 would wrap in a byte. Halves
// round away from zero, so 0.5 becomes 128.
Uint8 UnitToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
}

}  // namespace

// ---------------------------------------------------------------- context

RenderContext::RenderContext(SDL_Renderer* renderer, SpriteLibrary& sprites, FontRegistry& fonts)
    : renderer_(renderer), sprites_(sprites), text_(fonts, renderer) {
    // A null renderer counts as not software. The flag decides whether FindRaster keeps an ARGB
    // copy of its rasters, which turned rasters and direct compositing are made from.
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

namespace {

template <class List>
void DestroyAll(List& list) {
    // Images free themselves with their entries; textures and surfaces are raw pointers and must
    // be released by hand. The key maps keep iterators into the cleared list, so they may not be
    // used after this; the destructor is the one caller.
    for (auto& [key, r] : list) {
        if (r.texture) SDL_DestroyTexture(r.texture);
        if (r.surface) SDL_FreeSurface(r.surface);
    }
    list.clear();
}

// Pixel bytes a raster holds (its texture, and its surface or image when kept).
template <class R>
size_t RasterBytes(const R& r) {
    // Four bytes a pixel for each form held: a 100 × 50 raster with a texture and a surface counts
    // 40000.
    size_t one = static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
    return one * ((r.texture ? 1 : 0) + (r.surface ? 1 : 0) + (r.image ? 1 : 0));
}

// Drops the least recently used rasters past `maxCount` entries or `maxBytes` of pixels (`bytes` is the
// running total); the newest entry always stays.
using TextureIndex = std::unordered_map<SDL_Texture*, RenderContext::Raster*>;

template <class List, class Map>
void Trim(List& list, Map& map, size_t maxCount, size_t& bytes, size_t maxBytes, TextureIndex* byTexture) {
    // The back of the list is the least recently used entry because FindRaster and RotatedRaster
    // move their hits to the front. Stopping at one entry lets both return a pointer to what they
    // have just inserted, even when it exceeds the byte limit alone.
    while (list.size() > 1 && (list.size() > maxCount || bytes > maxBytes)) {
        auto& r = list.back().second;
        // The subtraction is capped so that the unsigned total cannot wrap below zero, which would
        // look like a full cache.
        bytes -= std::min(bytes, RasterBytes(r));
        // The index entry goes before its texture is destroyed; a later texture could get the same
        // address and would then be taken for this sprite's.
        if (byTexture && r.texture) byTexture->erase(r.texture);
        if (r.texture) SDL_DestroyTexture(r.texture);
        if (r.surface) SDL_FreeSurface(r.surface);
        // The key lives in the list node, so the map entry has to be erased before the node is
        // popped.
        map.erase(list.back().first);
        list.pop_back();
    }
}

// Where each target column (or row) of an unturned resample reads the source: the same arithmetic as the
// turned path in RotateSurface with the turn left out (cos 0 is 1 and sin 0 is 0 exactly, so the two give
// the same coordinates to the last bit).
struct SampleAxis {
    std::vector<int> first;     // the lower of the two source pixels; the upper is first + 1
    std::vector<float> weight;  // the upper one's share
    // 1 when at least one of the two source pixels lies within the source.
    std::vector<uint8_t> inside;
};

SampleAxis UprightAxis(int outN, int n, int sourceN, float k, bool flip) {
    SampleAxis a;
    a.first.resize(static_cast<size_t>(outN));
    a.weight.resize(static_cast<size_t>(outN));
    a.inside.resize(static_cast<size_t>(outN));
    float centre = outN * 0.5f;
    for (int i = 0; i < outN; ++i) {
        float d = i + 0.5f - centre;
        if (flip) d = -d;
        // Pixel centres are mapped, not corners, hence the two halves. With 4 target and 2 source
        // pixels k is 0.5: target 0 has d = -1.5 and s = -0.25, so it reads pixels -1 and 0 with
        // weight 0.75 on the upper; target 1 has s = 0.25 and reads 0 and 1 with weight 0.25.
        float s = (d + n * 0.5f) * k - 0.5f;
        int i0 = static_cast<int>(std::floor(s));
        a.first[static_cast<size_t>(i)] = i0;
        a.weight[static_cast<size_t>(i)] = s - i0;
        // A lower pixel of -1 or an upper one of sourceN still counts: the missing neighbour is
        // taken as clear, which gives the image a soft outer edge.
        a.inside[static_cast<size_t>(i)] = i0 >= -1 && i0 < sourceN;
    }
    return a;
}

// RotateSurface for no turn, pixel for pixel the same, several times faster: the source positions are
// found once per column and per row, and each source row is blended across once and shared by the
// target rows on either side of it (the blend across comes first in the turned path too).
PremultipliedImage ResampleUpright(SDL_Surface* src, int outW, int outH, bool flipX, bool flipY) {
    PremultipliedImage out;
    out.w = outW, out.h = outH;
    out.pixels.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    const int sw = src->w, sh = src->h;
    SampleAxis cols = UprightAxis(out.w, outW, sw, static_cast<float>(sw) / static_cast<float>(outW), flipX);
    SampleAxis rows = UprightAxis(out.h, outH, sh, static_cast<float>(sh) / static_cast<float>(outH), flipY);
    // The table holds the same quotients that RotateSurface computes for each fetch, so the speed
    // gain does not change the result.
    float alphaScale[256];
    for (int i = 0; i < 256; ++i)
        alphaScale[i] = i / 255.0f;
    // A source row blended across at every target column, premultiplied, four floats a column; rows
    // outside the source are clear. Two are kept: a target row reads two neighbouring source rows.
    struct Across {
        // INT_MIN marks an empty slot. It cannot match a request, since rows marked inside start
        // at -1.
        int row = INT_MIN;
        std::vector<float> px;
    } across[2];
    for (Across& r : across)
        r.px.resize(static_cast<size_t>(out.w) * 4);
    auto blendAcross = [&](int y, Across& r) {
        r.row = y;
        // Slots are reused, so old values must go first: columns skipped below, and whole rows
        // above or below the source, rely on being zero.
        std::fill(r.px.begin(), r.px.end(), 0.0f);
        if (y < 0 || y >= sh) return;
        const Uint8* line = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < out.w; ++x) {
            const size_t i = static_cast<size_t>(x);
            if (!cols.inside[i]) continue;
            const int x0 = cols.first[i];
            const float fx = cols.weight[i];
            float p0[4] = {0, 0, 0, 0}, p1[4] = {0, 0, 0, 0};
            if (x0 >= 0) {
                const Uint8* p = line + x0 * 4;
                float al = alphaScale[p[3]];
                // On a little-endian machine ARGB8888 bytes lie as B, G, R, A, so p[3] is the
                // alpha. Colour is scaled by it and alpha itself stays in 0..255. Blending
                // premultiplied values keeps the hidden colour of clear pixels from bleeding into
                // the edges.
                p0[0] = p[0] * al, p0[1] = p[1] * al, p0[2] = p[2] * al, p0[3] = p[3];
            }
            if (x0 + 1 < sw) {
                const Uint8* p = line + (x0 + 1) * 4;
                float al = alphaScale[p[3]];
                p1[0] = p[0] * al, p1[1] = p[1] * al, p1[2] = p[2] * al, p1[3] = p[3];
            }
            float* o = r.px.data() + i * 4;
            for (int k = 0; k < 4; ++k)
                o[k] = p0[k] * (1 - fx) + p1[k] * fx;
        }
    };
    // Source row y blended across, made in the slot that does not hold row `keep`.
    auto acrossRow = [&](int y, int keep) -> const float* {
        for (Across& r : across)
            if (r.row == y) return r.px.data();
        Across& slot = across[0].row == keep ? across[1] : across[0];
        blendAcross(y, slot);
        return slot.px.data();
    };
    for (int y = 0; y < out.h; ++y) {
        const size_t yi = static_cast<size_t>(y);
        if (!rows.inside[yi]) continue;
        const int y0 = rows.first[yi];
        const float fy = rows.weight[yi];
        // Naming the other row as the one to keep stops either call from overwriting the row its
        // partner needs; `top` is still read while `bottom` is made. When y0 goes from 4 to 5, row
        // 5 is already held and row 6 replaces row 4. The same works downwards for a vertical
        // flip.
        const float* top = acrossRow(y0, y0 + 1);
        const float* bottom = acrossRow(y0 + 1, y0);
        uint32_t* row = out.pixels.data() + yi * static_cast<size_t>(out.w);
        for (int x = 0; x < out.w; ++x) {
            const size_t i = static_cast<size_t>(x);
            if (!cols.inside[i]) continue;
            const float* t = top + i * 4;
            const float* b = bottom + i * 4;
            uint32_t alpha = static_cast<uint32_t>(std::min(255.0f, t[3] * (1 - fy) + b[3] * fy + 0.5f));
            uint32_t px = alpha << 24;
            // Channels are stored from the low byte up, blue first. The cap at alpha holds the
            // premultiplied rule that no colour exceeds its alpha, whatever the float rounding
            // does; the added half rounds to nearest.
            for (int k = 0; k < 3; ++k) {
                float v = t[k] * (1 - fy) + b[k] * fy;
                px |= std::min(alpha, static_cast<uint32_t>(std::max(0.0f, v + 0.5f))) << (8 * k);
            }
            row[x] = px;
        }
    }
    out.ComputeSpans();
    return out;
}

// Scales an ARGB8888 surface to outW × outH, rotates and flips it about its centre, with bilinear sampling
// on premultiplied colour, into the rotated bounding box (kept premultiplied). `angleDeg` is
// counter-clockwise as seen.
PremultipliedImage RotateSurface(SDL_Surface* src, int outW, int outH, float angleDeg, bool flipX,
                                 bool flipY) {
    // An exact comparison is enough here, because RotatedRaster passes whole degrees converted
    // from an integer.
    if (angleDeg == 0) return ResampleUpright(src, outW, outH, flipX, flipY);
    float a = angleDeg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    int w = outW, h = outH;
    float kx = static_cast<float>(src->w) / static_cast<float>(outW);
    float ky = static_cast<float>(src->h) / static_cast<float>(outH);
    PremultipliedImage out;
    // The bounding box of the turned rectangle. The small subtraction absorbs float noise: at 90°
    // the cosine comes out near -4e-8 instead of 0, and a 100 × 50 sprite would otherwise become
    // 51 pixels wide instead of 50.
    out.w = std::max(1, static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-3f)));
    out.h = std::max(1, static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-3f)));
    out.pixels.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    const Uint8* sp = static_cast<const Uint8*>(src->pixels);
    int sw = src->w, sh = src->h;
    float dcx = out.w * 0.5f, dcy = out.h * 0.5f;
    // Reads one source pixel premultiplied. Positions outside the source come back clear, so
    // samples that straddle the border fade out without special cases in the loop.
    auto fetch = [&](int x, int y, float* px) {
        if (x < 0 || y < 0 || x >= sw || y >= sh) {
            px[0] = px[1] = px[2] = px[3] = 0;
            return;
        }
        const Uint8* p = sp + y * src->pitch + x * 4;
        float al = p[3] / 255.0f;
        px[0] = p[0] * al, px[1] = p[1] * al, px[2] = p[2] * al, px[3] = p[3];
    };
    for (int y = 0; y < out.h; ++y) {
        uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.w);
        for (int x = 0; x < out.w; ++x) {
            float dx = x + 0.5f - dcx, dy = y + 0.5f - dcy;
            // Inverse rotation back into the source (a counter-clockwise turn on a y-down grid).
            float sx = dx * c - dy * s, sy = dx * s + dy * c;
            // Flips are applied after the turn has been undone, that is in the sprite's own frame:
            // the sprite is mirrored first and the mirrored picture is then turned.
            if (flipX) sx = -sx;
            if (flipY) sy = -sy;
            // Moves from the centre to the corner of the scaled sprite, scales to source pixels
            // and steps back half a pixel, because sample positions are measured between pixel
            // centres.
            sx = (sx + w * 0.5f) * kx - 0.5f, sy = (sy + h * 0.5f) * ky - 0.5f;
            int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            float fx = sx - x0, fy = sy - y0;
            // All four neighbours are outside the source, so the pixel keeps the zero it was
            // assigned above.
            if (x0 < -1 || y0 < -1 || x0 >= sw || y0 >= sh) continue;
            float p00[4], p10[4], p01[4], p11[4];
            fetch(x0, y0, p00), fetch(x0 + 1, y0, p10), fetch(x0, y0 + 1, p01), fetch(x0 + 1, y0 + 1, p11);
            uint32_t alpha =
                static_cast<uint32_t>(std::min(255.0f, (p00[3] * (1 - fx) + p10[3] * fx) * (1 - fy) +
                                                           (p01[3] * (1 - fx) + p11[3] * fx) * fy + 0.5f));
            uint32_t px = alpha << 24;
            for (int k = 0; k < 3; ++k) {
                float v =
                    (p00[k] * (1 - fx) + p10[k] * fx) * (1 - fy) + (p01[k] * (1 - fx) + p11[k] * fx) * fy;
                px |= std::min(alpha, static_cast<uint32_t>(std::max(0.0f, v + 0.5f))) << (8 * k);
            }
            row[x] = px;
        }
    }
    out.ComputeSpans();
    return out;
}

// A straight-alpha surface of a premultiplied image, for a texture.
SDL_Surface* StraightSurface(const PremultipliedImage& image) {
    // The caller owns the returned surface, and gets null when SDL cannot create one.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    for (int y = 0; y < image.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < image.w; ++x) {
            uint32_t p =
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.w) + static_cast<size_t>(x)];
            uint32_t a = p >> 24, out = a << 24;
            // Undoes the premultiplication, rounding to nearest: a channel of 64 at alpha 128
            // gives (64 × 255 + 64) / 128 = 128. Clear pixels stay zero, which also avoids
            // dividing by zero.
            if (a > 0)
                for (int k = 0; k < 3; ++k)
                    out |= std::min<uint32_t>(255, (((p >> (8 * k)) & 0xFF) * 255 + a / 2) / a) << (8 * k);
            row[x] = out;
        }
    }
    return dst;
}

}  // namespace

// Waits for the background rasterisations still running and frees the surfaces they deliver, since
// no raster has taken them over. The renderer must still exist at this point because the cached
// textures belong to it.
RenderContext::~RenderContext() {
    for (auto& [key, pending] : underWay_) {
        SvgPixels px = pending.get();
        if (px.surface) SDL_FreeSurface(px.surface);
        if (px.argb) SDL_FreeSurface(px.argb);
    }
    underWay_.clear();
    for (SDL_Texture*& t : maskTextures_)
        if (t) SDL_DestroyTexture(t), t = nullptr;
    text_.Clear();
    DestroyAll(rasterLru_);
    DestroyAll(rotatedLru_);
}

namespace {

// Both caches of finished and unfinished rasters use this key, with sizes already quantised, for
// example "coin@64x64". Sprites are told apart by name alone, so names have to be distinct.
std::string RasterKey(const SpriteAsset& sprite, int w, int h) {
    return sprite.name + "@" + std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

// Touches no renderer, which is what lets PrepareRaster run it on a worker thread. The stream
// reads the text in place, so `svg` must stay alive during the call. SDL keeps its error text per
// thread, so it is copied into the result here. The caller frees both surfaces.
RenderContext::SvgPixels RenderContext::RasteriseSvg(const std::string& svg, int w, int h, bool argb) {
    SvgPixels px;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    px.surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (px.surface && argb) px.argb = SDL_ConvertSurfaceFormat(px.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!px.surface) px.error = SDL_GetError();
    return px;
}

// Returns true once the cache has an entry for this size, even one whose rasterisation failed, and
// false while the caller should ask again later. The SVG is parsed in the background; the texture
// is made by FindRaster on the calling thread.
bool RenderContext::PrepareRaster(const SpriteAsset& sprite, int pixelW, int pixelH) {
    int w = QuantizeSize(pixelW), h = QuantizeSize(pixelH);
    std::string key = RasterKey(sprite, w, h);
    if (rasters_.count(key)) return true;
#if defined(__EMSCRIPTEN__)
    // The web build has no threads: the raster is made now.
    FindRaster(sprite, pixelW, pixelH);
    return true;
#endif
    auto it = underWay_.find(key);
    if (it == underWay_.end()) {
        // With two jobs under way no further one is started; the request is simply dropped and a
        // later call tries again. The job gets its own copy of the SVG text, so it does not depend
        // on the sprite staying alive.
        if (underWay_.size() < 2)
            underWay_.emplace(key, std::async(std::launch::async, [svg = sprite.svg, w, h, argb = software_] {
                                  return RasteriseSvg(svg, w, h, argb);
                              }));
        return false;
    }
    // A wait of zero seconds only polls. FindRaster is called once the result is there, so its
    // get() does not block.
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    FindRaster(sprite, pixelW, pixelH);
    return true;
}

// Does not return null: a sprite that fails to rasterise gets an entry without a texture, so the
// work and the warning are not repeated on each draw while the entry is cached. The pointer stays
// valid until Trim evicts the entry, so it should not be kept across later calls.
RenderContext::Raster* RenderContext::FindRaster(const SpriteAsset& sprite, int pixelW, int pixelH) {
    int w = QuantizeSize(pixelW), h = QuantizeSize(pixelH);
    std::string key = RasterKey(sprite, w, h);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        // Splicing moves the node itself, so the iterators in the map and the Raster pointers in
        // byTexture_ remain valid.
        rasterLru_.splice(rasterLru_.begin(), rasterLru_, it->second);
        return &it->second->second;
    }
    Raster r;
    r.w = w, r.h = h;
    // Shares ownership of the sprite, so the pointer TextureSprite hands out lives as long as the
    // raster. It is null for a sprite not held by a shared pointer.
    r.sprite = sprite.weak_from_this().lock();
    SvgPixels px;
    if (auto it = underWay_.find(key); it != underWay_.end()) {
        // Waits if the job has not finished, rather than rasterising the same picture a second
        // time. A future yields its result once, so it is removed straight after.
        px = it->second.get();
        underWay_.erase(it);
    } else {
        px = RasteriseSvg(sprite.svg, w, h, software_);
    }
    if (px.surface) {
        r.texture = SDL_CreateTextureFromSurface(renderer_, px.surface);
        // The raster takes over the ARGB copy, and Trim or the destructor frees it. The surface
        // the texture was made from has served its purpose and is freed here.
        r.surface = px.argb;
        SDL_FreeSurface(px.surface);
    }
    if (r.texture) {
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    } else {
        LogWarn(Format("sprite '{}' cannot be rasterised: {}", sprite.name,
                       px.error.empty() ? SDL_GetError() : px.error.c_str()));
    }
    rasterBytes_ += RasterBytes(r);
    rasterLru_.emplace_front(key, std::move(r));
    rasters_[key] = rasterLru_.begin();
    // Pointers are taken from the list node, not from the local `r` that was moved into it. The
    // index must be filled before trimming, which removes the entries of the rasters it evicts.
    Raster* out = &rasterLru_.front().second;
    if (out->texture) byTexture_[out->texture] = out;
    Trim(rasterLru_, rasters_, 384, rasterBytes_, maxRasterBytes_, &byTexture_);
    return out;
}

// Null for textures that did not come from FindRaster, such as turned rasters, which are not
// entered in the index.
const SpriteAsset* RenderContext::TextureSprite(SDL_Texture* texture) const {
    auto it = byTexture_.find(texture);
    return it == byTexture_.end() ? nullptr : it->second->sprite.get();
}

// Builds the premultiplied form on first use and keeps it with the raster. The result is null for
// an unknown texture or a raster without an ARGB surface, and DrawGeometry then leaves the drawing
// to SDL.
const PremultipliedImage* RenderContext::TextureImage(SDL_Texture* texture) {
    auto it = byTexture_.find(texture);
    if (it == byTexture_.end()) return nullptr;
    Raster& r = *it->second;
    if (!r.image && r.surface && r.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        auto img = std::make_unique<PremultipliedImage>();
        img->w = r.surface->w, img->h = r.surface->h;
        img->pixels.resize(static_cast<size_t>(img->w) * static_cast<size_t>(img->h));
        for (int y = 0; y < img->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(r.surface->pixels) +
                                                          y * r.surface->pitch);
            for (int x = 0; x < img->w; ++x) {
                uint32_t p = row[x], a = p >> 24, out = a << 24;
                // Multiplies with rounding: a channel of 200 at alpha 128 gives (25600 + 127) /
                // 255 = 100.
                for (int k = 0; k < 3; ++k)
                    out |= ((((p >> (8 * k)) & 0xFF) * a + 127) / 255) << (8 * k);
                img->pixels[static_cast<size_t>(y) * static_cast<size_t>(img->w) + static_cast<size_t>(x)] =
                    out;
            }
        }
        img->ComputeSpans();
        r.image = std::move(img);
        // The same amount RasterBytes adds for an image, so eviction later subtracts what was
        // counted. Nothing is trimmed here, since that could free the raster whose image is being
        // returned; the next insertion in FindRaster does it.
        rasterBytes_ += static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
    }
    return r.image.get();
}

// Direct compositing needs both a software renderer and a pixel layout that CompositePixels
// accepts; otherwise drawing goes through SDL. The surface is not owned here.
void RenderContext::SetCompositeTarget(SDL_Surface* target) {
    target_ = software_ && CompositePixels(target) ? target : nullptr;
}

// Null when the sprite could not be rasterised. DrawTexture accepts that and draws nothing.
SDL_Texture* RenderContext::SpriteTexture(const SpriteAsset& sprite, int pixelW, int pixelH) {
    return FindRaster(sprite, pixelW, pixelH)->texture;
}

RenderContext::Raster* RenderContext::RotatedRaster(const SpriteAsset& sprite, int pixelW, int pixelH,
                                                    int angleStep, bool flipX, bool flipY, bool image) {
    pixelW = std::clamp(pixelW, 1, 4096), pixelH = std::clamp(pixelH, 1, 4096);
    // Unlike FindRaster, the size is exact, not quantised. The flags are packed in bits: a
    // horizontal flip kept as an image gives 1 | 4 = 5. The image bit belongs in the key because
    // an entry holds either an image or a texture, and the two kinds of caller cannot use each
    // other's.
    RotatedKey key{&sprite, pixelW, pixelH, angleStep, (flipX ? 1 : 0) | (flipY ? 2 : 0) | (image ? 4 : 0)};
    if (auto it = rotated_.find(key); it != rotated_.end()) {
        rotatedLru_.splice(rotatedLru_.begin(), rotatedLru_, it->second);
        return &it->second->second;
    }
    Raster* base = FindRaster(sprite, pixelW, pixelH);
    // Without an ARGB surface there is nothing to resample, as on a hardware renderer or after a
    // failed rasterisation. Nothing is cached then, and DrawSprite falls back to the plain
    // texture.
    if (!base->surface) return nullptr;
    Raster r;
    PremultipliedImage turned =
        RotateSurface(base->surface, pixelW, pixelH, static_cast<float>(angleStep), flipX, flipY);
    r.w = turned.w, r.h = turned.h;
    if (image) {
        // Direct compositing needs no texture, so none is made. In the other form a failed surface
        // or texture leaves an entry with neither, which PlaceTurned refuses.
        r.image = std::make_unique<PremultipliedImage>(std::move(turned));
    } else if (SDL_Surface* straight = StraightSurface(turned)) {
        r.texture = SDL_CreateTextureFromSurface(renderer_, straight);
        SDL_FreeSurface(straight);
        if (r.texture) {
            SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
        }
    }
    rotatedBytes_ += RasterBytes(r);
    rotatedLru_.emplace_front(key, std::move(r));
    rotated_[key] = rotatedLru_.begin();
    Raster* out = &rotatedLru_.front().second;
    // No texture index is passed because turned textures are not entered in one.
    Trim(rotatedLru_, rotated_, 2048, rotatedBytes_, maxRotatedBytes_, nullptr);
    return out;
}

// ---------------------------------------------------------------- painter

SDL_Texture* Painter::SvgTexture(const std::string& name, int pixelW, int pixelH) {
    SpriteRef s = ctx_.sprites().Get(name);
    return s ? ctx_.SpriteTexture(*s.asset, pixelW, pixelH) : nullptr;
}

// Has to be asked before drawing: for an empty clip ApplyClip switches SDL's clipping off
// altogether, so a draw that skipped this test would appear unclipped.
bool Painter::ClippedOut() const {
    return !clips_.empty() && clips_.back().Empty();
}

void Painter::DrawTexture(SDL_Texture* texture, const RectF& dst, float rotation, Color tint, bool flipX,
                          bool flipY, const RectF* uv, Vec2 pivot) {
    if (!texture || dst.Empty() || tint.a <= 0 || ClippedOut() || preparing_) return;
    SDL_Color c = ToSdl(tint);
    // Colour and alpha modulation are stored in the texture and outlast the draw. Cached textures
    // are shared, so both are set anew even for a white tint.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_Rect src;
    SDL_Rect* srcp = nullptr;
    if (uv) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Turns fractions of the texture into whole texels: on a texture 64 wide, x = 0.25 and w =
        // 0.5 give texels 16 to 48. A part that rounds to no width or height is not drawn.
        src = {static_cast<int>(std::lround(uv->x * tw)), static_cast<int>(std::lround(uv->y * th)),
               static_cast<int>(std::lround(uv->w * tw)), static_cast<int>(std::lround(uv->h * th))};
        if (src.w <= 0 || src.h <= 0) return;
        srcp = &src;
    }
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    // The pivot is a fraction of the drawn rectangle, while SDL expects pixels from its top left
    // corner. The angle is negated below because SDL turns clockwise and rotations here are
    // counter-clockwise.
    SDL_FPoint center{pivot.x * dst.w, pivot.y * dst.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl(), texture, srcp, &d, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

namespace {

// The turned raster a sprite drawn at `dst` uses on a software context: exactly the drawn size (ew × eh),
// turned by whole degrees (step); false when the sprite is too large to keep turned rasters of.
bool TurnedRasterSize(const RectF& dst, float rotation, int& ew, int& eh, int& step) {
    // Capping before the cast keeps huge sizes within an int, and the product of the two sides
    // below as well.
    int pw = static_cast<int>(std::ceil(std::min(std::fabs(dst.w), 8192.0f)));
    int ph = static_cast<int>(std::ceil(std::min(std::fabs(dst.h), 8192.0f)));
    float turns = rotation / 360.0f;
    // Brings the angle into 0..359: -90 is -0.25 turns, whose fraction 0.75 gives 270. The
    // remainder is needed for angles such as 359.7, which round up to 360 and must share the
    // raster of 0.
    step = static_cast<int>(std::lround((turns - std::floor(turns)) * 360.0f)) % 360;
    // Turned rasters are kept per degree, so only small sprites get them; an upright one (a background)
    // needs one raster of its size.
    bool cacheable = pw * ph <= 512 * 512 || (step == 0 && pw <= 4096 && ph <= 4096);
    if (!cacheable) return false;
    // Exactly the drawn size, already turned: drawing it is then only blending.
    ew = std::max(1, static_cast<int>(std::lround(dst.w)));
    eh = std::max(1, static_cast<int>(std::lround(dst.h)));
    return true;
}

}  // namespace

// Finds the turned raster and where its top left corner goes. It returns null when the sprite is
// too large to cache, has no usable raster or lies too far away; `left` and `top` may be used only
// with a non-null result.
RenderContext::Raster* Painter::PlaceTurned(const SpriteAsset& sprite, const RectF& dst, float rotation,
                                            bool flipX, bool flipY, Vec2 pivot, bool image, float& left,
                                            float& top) {
    int ew = 0, eh = 0, step = 0;
    if (!TurnedRasterSize(dst, rotation, ew, eh, step)) return nullptr;
    RenderContext::Raster* r = ctx_.RotatedRaster(sprite, ew, eh, step, flipX, flipY, image);
    if (!r || !(r->image || r->texture)) return nullptr;
    // The rotated raster is centred where the rotated rectangle's centre lands.
    float a = static_cast<float>(step) * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    Vec2 p{dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h};
    Vec2 d = Vec2{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f} - p;
    // Turns the offset from the pivot to the centre, with y pointing down. A 40 × 20 rectangle at
    // the origin with its pivot at its top left has the offset (20, 10); at 90° it becomes (10,
    // -20). The raster is then 20 × 40, so its corner lands at (0, -40).
    Vec2 centre = p + Vec2{d.x * c + d.y * s, -d.x * s + d.y * c};
    // Whole pixels let the raster be copied pixel for pixel, without a second resampling that
    // would blur it.
    left = std::round(centre.x - static_cast<float>(r->w) * 0.5f);
    top = std::round(centre.y - static_cast<float>(r->h) * 0.5f);
    // Written as a negated comparison so that NaN is refused too, before DrawSprite casts the
    // position to int.
    if (!(std::fabs(left) < 1e7f && std::fabs(top) < 1e7f)) return nullptr;  // far off any target
    return r;
}

// Makes ready, without drawing, what DrawSprite would ask for. Both must choose between turned and
// plain rasters and compute sizes in the same way, or the later draw would need a raster that was
// not prepared.
void Painter::PrepareSprite(const SpriteAsset& sprite, const RectF& dst, float rotation, bool flipX, bool flipY,
                            const RectF* uv) {
    int ew = 0, eh = 0, step = 0;
    if (ctx_.software() && !uv && TurnedRasterSize(dst, rotation, ew, eh, step)) {
        // The turned raster waits until its base is ready, because RotatedRaster calls FindRaster,
        // which would block on an unfinished job. Its image flag must match the one DrawSprite
        // passes, as it is part of the cache key.
        if (Ready(sprite, ew, eh))
            ctx_.RotatedRaster(sprite, ew, eh, step, flipX, flipY, ctx_.compositeTarget() != nullptr);
        return;
    }
    float fw = uv && uv->w > 0 ? dst.w / uv->w : dst.w;
    float fh = uv && uv->h > 0 ? dst.h / uv->h : dst.h;
    Ready(sprite, static_cast<int>(std::ceil(std::min(std::fabs(fw), 8192.0f))),
          static_cast<int>(std::ceil(std::min(std::fabs(fh), 8192.0f))));
}

// Takes one of three routes: a turned raster composited into the target, a turned raster drawn as
// a texture, or the quantised raster scaled and turned by SDL. The last also serves partial draws
// and sprites for which PlaceTurned returns null.
void Painter::DrawSprite(const SpriteAsset& sprite, const RectF& dst, float rotation, Color tint, bool flipX,
                         bool flipY, const RectF* uv, Vec2 pivot) {
    if (dst.Empty() || tint.a <= 0 || ClippedOut()) return;
    if (preparing_) {
        PrepareSprite(sprite, dst, rotation, flipX, flipY, uv);
        return;
    }
    if (ctx_.software() && !uv) {
        SDL_Surface* target = ctx_.compositeTarget();
        float left = 0, top = 0;
        if (auto* r = PlaceTurned(sprite, dst, rotation, flipX, flipY, pivot, target != nullptr, left, top)) {
            if (r->image) {
                // Straight into the target: whatever the renderer has queued lands first.
                SDL_RenderFlush(sdl());
                Composite(target, *r->image, static_cast<int>(left), static_cast<int>(top),
                          TargetClip(target), tint);
            } else {
                // The raster already contains the turn and the flips, so it is drawn upright and
                // unflipped, at its own size.
                DrawTexture(r->texture, {left, top, static_cast<float>(r->w), static_cast<float>(r->h)}, 0,
                            tint);
            }
            return;
        }
    }
    // Raster at the size the whole sprite would have, so a partial (filled) draw stays sharp.
    float fw = uv && uv->w > 0 ? dst.w / uv->w : dst.w;
    float fh = uv && uv->h > 0 ? dst.h / uv->h : dst.h;
    int pw = static_cast<int>(std::ceil(std::min(std::fabs(fw), 8192.0f)));
    int ph = static_cast<int>(std::ceil(std::min(std::fabs(fh), 8192.0f)));
    SDL_Texture* tex = ctx_.SpriteTexture(sprite, pw, ph);
    DrawTexture(tex, dst, rotation, tint, flipX, flipY, uv, pivot);
}

// Fills the whole target, whatever clip is set, and ignores the colour's alpha. On the direct
// route the queued SDL draws are flushed first; otherwise they would land on top of the cleared
// surface later.
void Painter::Clear(Color color) {
    if (preparing_) return;
    if (SDL_Surface* target = ctx_.compositeTarget()) {
        SDL_RenderFlush(sdl());
        ClearTarget(target, color);
        return;
    }
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(sdl(), c.r, c.g, c.b, 255);
    SDL_RenderClear(sdl());
}

// Goes through SDL's queue even when a composite target is set, which is one reason the direct
// routes flush before they write.
void Painter::FillRect(const RectF& rect, Color color) {
    if (rect.Empty() || color.a <= 0 || ClippedOut() || preparing_) return;
    SDL_Color c = ToSdl(color);
    // Opaque fills need no blending (much cheaper on the software renderer).
    SDL_SetRenderDrawBlendMode(sdl(), c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl(), c.r, c.g, c.b, c.a);
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(sdl(), &r);
    // Blending is the state the other draws expect, so it is restored after an opaque fill.
    SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_BLEND);
}

void Painter::DrawGeometry(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                           SDL_Texture* texture) {
    if (vertices.empty() || ClippedOut()) return;
    if (preparing_) {
        // Only an upright sprite quad draws from a raster of its own (see below).
        if (texture && ctx_.compositeTarget()) DrawUprightQuad(vertices, indices, texture);
        return;
    }
    if (SDL_Surface* target = ctx_.compositeTarget()) {
        // Straight into the target, after whatever the renderer has queued.
        if (!texture) {
            SDL_RenderFlush(sdl());
            std::vector<ColorVertex> v(vertices.size());
            for (size_t i = 0; i < vertices.size(); ++i)
                v[i] = {vertices[i].position.x, vertices[i].position.y, vertices[i].color};
            FillTriangles(target, TargetClip(target), v, indices);
            return;
        }
        // True means the quad has been handled as a sprite. Other sprite geometry goes to the
        // triangle filler below, and textures without an image, which TextureImage does not know,
        // go on to SDL.
        if (DrawUprightQuad(vertices, indices, texture)) return;
        if (const PremultipliedImage* image = ctx_.TextureImage(texture)) {
            SDL_RenderFlush(sdl());
            std::vector<TexturedVertex> v(vertices.size());
            for (size_t i = 0; i < vertices.size(); ++i)
                v[i] = {vertices[i].position.x, vertices[i].position.y, vertices[i].color, vertices[i].uv.x,
                        vertices[i].uv.y};
            FillTexturedTriangles(target, TargetClip(target), v, indices, *image);
            return;
        }
    }
    std::vector<SDL_Vertex> v(vertices.size());
    bool opaque = true;
    for (size_t i = 0; i < vertices.size(); ++i) {
        v[i] = {{vertices[i].position.x, vertices[i].position.y},
                ToSdl(vertices[i].color),
                {vertices[i].uv.x, vertices[i].uv.y}};
        opaque = opaque && v[i].color.a == 255;
    }
    if (texture) {
        // Clears a tint left on the texture by DrawTexture; here the vertex colours do the
        // tinting.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // Untextured opaque triangles need no blending; SDL's software rasteriser then writes straight into
    // the target instead of blending each triangle through a scratch surface.
    bool plain = !texture && opaque;
    if (plain) SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
    // Empty indices are passed as null, which makes SDL take the vertices three by three.
    SDL_RenderGeometry(sdl(), texture, v.data(), static_cast<int>(v.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (plain) SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_BLEND);
}

namespace {

// Drops points that lie within a fifth of a pixel of the chord between their kept neighbours (at most
// sixteen points to a chord): drawn lines arrive with a point every pixel or two, and every point costs
// triangles. Width and colour run along the original length, kept in `along`, so they do not change.
void SimplifyPolyline(std::vector<Vec2>& pts, std::vector<float>& along) {
    constexpr float kTolerance = 0.2f;
    constexpr size_t kMaxRun = 16;
    size_t n = pts.size();
    if (n < 3) return;
    auto within = [&](size_t from, size_t to) {
        Vec2 a = pts[from], d = pts[to] - a;
        float len2 = d.SqrLength();
        for (size_t k = from + 1; k < to; ++k) {
            Vec2 p = pts[k] - a;
            // Measures to the nearest point of the chord itself, not of its endless line, so a
            // stroke that doubles back beyond an end is not flattened. A chord of no length
            // compares against its start.
            float t = len2 > 0 ? std::clamp(Vec2::Dot(p, d) / len2, 0.0f, 1.0f) : 0.0f;
            if ((p - d * t).SqrLength() > kTolerance * kTolerance) return false;
        }
        return true;
    };
    std::vector<size_t> keep{0};
    size_t anchor = 0;
    // Extends the chord from the anchor until a point strays or the run grows too long, then keeps
    // the point before and starts again from it. Forty points in a straight line, 0 to 39, keep 0,
    // 16, 32 and 39.
    for (size_t j = 2; j < n; ++j)
        if (j - anchor > kMaxRun || !within(anchor, j)) keep.push_back(anchor = j - 1);
    keep.push_back(n - 1);
    if (keep.size() == n) return;
    // Compacting in place works because the kept indices rise and keep[i] is not below i, so no
    // point is overwritten before it is read.
    for (size_t i = 0; i < keep.size(); ++i) {
        pts[i] = pts[keep[i]];
        along[i] = along[keep[i]];
    }
    pts.resize(keep.size());
    along.resize(keep.size());
}

}  // namespace

// Recognises an axis-aligned sprite quad and hands it to DrawSprite, which has cached rasters for
// it. It is strict on purpose: false makes DrawGeometry draw the triangles as given, so a refusal
// costs time but not correctness.
bool Painter::DrawUprightQuad(const std::vector<Vertex>& v, const std::vector<int>& indices,
                              SDL_Texture* texture) {
    if (v.size() != 4 || indices.size() != 6) return false;
    const SpriteAsset* sprite = ctx_.TextureSprite(texture);
    if (!sprite) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const Vertex& p : v) {
        // DrawSprite takes a single tint, so a quad with a colour gradient is left to the
        // triangles.
        if (!(p.color.r == v[0].color.r && p.color.g == v[0].color.g && p.color.b == v[0].color.b &&
              p.color.a == v[0].color.a))
            return false;
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    }
    if (!(x1 - x0 > 0.5f && y1 - y0 > 0.5f)) return false;
    // Every corner on the rectangle's corners, u following x alone and v following y alone.
    constexpr float kEps = 1e-3f;
    // NaN means that no corner on this side has been seen yet. The first one sets the value and
    // the second must agree with it.
    float uAt[2] = {NAN, NAN}, vAt[2] = {NAN, NAN};
    for (const Vertex& p : v) {
        bool left = std::fabs(p.position.x - x0) < kEps, top = std::fabs(p.position.y - y0) < kEps;
        if (!left && std::fabs(p.position.x - x1) >= kEps) return false;
        if (!top && std::fabs(p.position.y - y1) >= kEps) return false;
        float& u = uAt[left ? 0 : 1];
        float& w = vAt[top ? 0 : 1];
        if (std::isnan(u)) u = p.uv.x;
        if (std::isnan(w)) w = p.uv.y;
        if (std::fabs(u - p.uv.x) > 1e-5f || std::fabs(w - p.uv.y) > 1e-5f) return false;
    }
    float du = uAt[1] - uAt[0], dv = vAt[1] - vAt[0];
    // Both spans are divided by below, so a quad showing a single line of texels is refused.
    if (!(std::fabs(du) > 1e-4f && std::fabs(dv) > 1e-4f)) return false;
    // The two triangles cover the quad: together they use all four corners and share a diagonal.
    int uses[4] = {0, 0, 0, 0};
    for (int i : indices) {
        if (i < 0 || i > 3) return false;
        ++uses[i];
    }
    int shared[2], n = 0;
    // Six indices over four corners, with none missing or used more than twice, leave exactly two
    // used twice. For 0, 1, 2, 0, 2, 3 these are 0 and 2.
    for (int i = 0; i < 4; ++i) {
        if (uses[i] == 0 || uses[i] > 2) return false;
        if (uses[i] == 2 && n < 2) shared[n++] = i;
    }
    if (n != 2) return false;
    const Vec2 a = v[static_cast<size_t>(shared[0])].position, b = v[static_cast<size_t>(shared[1])].position;
    // The shared corners must differ in both x and y. Two triangles sharing a side of the
    // rectangle instead would overlap and leave part of it bare.
    if (std::fabs(a.x - b.x) < kEps || std::fabs(a.y - b.y) < kEps) return false;
    // The whole sprite's rectangle, of which the quad shows the part between the corners' uv.
    float w = x1 - x0, h = y1 - y0;
    // A quad 50 wide showing u from 0.25 to 0.75 belongs to a sprite 100 wide that starts 25
    // pixels left of it. If u falls from 0.75 to 0.25 the sprite is mirrored, and the hidden part
    // on the left is 1 - 0.75, again 25 pixels.
    float fullW = w / std::fabs(du), fullH = h / std::fabs(dv);
    float left = x0 - (du > 0 ? uAt[0] : 1 - uAt[0]) * fullW;
    float top = y0 - (dv > 0 ? vAt[0] : 1 - vAt[0]) * fullH;
    // The clip cuts the whole sprite down to the quad. Drawing it without uv keeps DrawSprite on
    // its cached route.
    PushClip({x0, y0, w, h});
    DrawSprite(*sprite, {left, top, fullW, fullH}, 0, v[0].color, du < 0, dv < 0);
    PopClip();
    return true;
}

void Painter::DrawPolyline(const std::vector<Vec2>& input, float widthStart, float widthEnd, Color colorStart,
                           Color colorEnd, bool loop, int capSegments) {
    if (ClippedOut()) return;
    // Points closer than a hundredth of a pixel to the last kept one are dropped, since a segment
    // of no length has no direction for the joins below.
    std::vector<Vec2> pts;
    pts.reserve(input.size() + 1);
    for (Vec2 p : input)
        if (pts.empty() || (p - pts.back()).SqrLength() > 1e-4f) pts.push_back(p);
    // A loop is closed by repeating its first point at the end; the join code below relies on
    // that.
    if (loop && pts.size() > 2 && (pts.front() - pts.back()).SqrLength() > 1e-4f) pts.push_back(pts.front());
    if (pts.size() < 2) return;

    // Lengths are measured before simplifying, so width and colour keep their places along the
    // line. The small floor on the total avoids dividing by zero.
    std::vector<float> along(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = std::max(along.back(), 1e-6f);
    SimplifyPolyline(pts, along);

    // Edges fade out over about a pixel centred on the line's own edge (so it keeps its width), smooth
    // on every renderer without multisampling.
    constexpr float kFeather = 1.0f;
    auto inner = [&](float half) { return std::max(0.0f, half - kFeather * 0.5f); };
    auto outer = [&](float half) { return half + kFeather * 0.5f; };
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(pts.size() * 8);
    idx.reserve(pts.size() * 36);
    auto at = [&](size_t i, float& w, Color& c) {
        float t = along[i] / total;
        w = std::max(0.0f, LerpUnclamped(widthStart, widthEnd, t));
        c = Color::Lerp(colorStart, colorEnd, t);
    };
    // Keeps the colour and drops only the alpha, so the fading edge does not darken towards black.
    auto clear = [](Color c) { return Color{c.r, c.g, c.b, 0}; };
    auto quad = [&](int a, int b, int c, int d) {  // a-b one side, c-d the other, in the same order
        for (int k : {a, b, c, b, d, c})
            idx.push_back(k);
    };
    auto disc = [&](Vec2 centre, float radius, Color c) {
        if (outer(radius) < 0.5f) return;
        // Larger discs get more segments: a radius of 20 gives 16, within 6 to 24. The centre
        // comes first, then an inner and an outer vertex per segment, so segment k starts at base
        // + 1 + 2k; the remainder below joins the last segment to the first.
        int segs = std::clamp(static_cast<int>(radius * 0.8f), 6, 24);
        int base = static_cast<int>(verts.size());
        verts.push_back({centre, c, {}});
        for (int k = 0; k < segs; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segs);
            Vec2 dir{std::cos(a), std::sin(a)};
            verts.push_back({centre + dir * inner(radius), c, {}});
            verts.push_back({centre + dir * outer(radius), clear(c), {}});
        }
        for (int k = 0; k < segs; ++k) {
            int cur = base + 1 + 2 * k, next = base + 1 + 2 * ((k + 1) % segs);
            idx.push_back(base);
            idx.push_back(cur);
            idx.push_back(next);
            quad(cur, next, cur + 1, next + 1);
        }
    };
    // One strip with mitred joins where the line bends gently; where it turns sharply the strip breaks
    // and a round join covers the corner (a long mitre would spike out). Each step of the strip is four
    // vertices across it: outer left (clear), left, right, outer right (clear).
    size_t n = pts.size();
    bool closed = loop && n > 3;
    auto dir = [&](size_t i) { return (pts[i + 1] - pts[i]).Normalized(); };
    int prev = -1;
    // Adds one step of the strip and joins it to the previous one with three quads: fade, solid,
    // fade. `prev` holds the first vertex of the last step, and -1 starts a new strip without a
    // connection.
    auto across = [&](Vec2 p, Vec2 unit, float half, float scale, Color c) {
        int l = static_cast<int>(verts.size());
        verts.push_back({p + unit * (outer(half) * scale), clear(c), {}});
        verts.push_back({p + unit * (inner(half) * scale), c, {}});
        verts.push_back({p - unit * (inner(half) * scale), c, {}});
        verts.push_back({p - unit * (outer(half) * scale), clear(c), {}});
        if (prev >= 0) {
            quad(prev, prev + 1, l, l + 1);
            quad(prev + 1, prev + 2, l + 1, l + 2);
            quad(prev + 2, prev + 3, l + 2, l + 3);
        }
        prev = l;
    };
    for (size_t i = 0; i < n; ++i) {
        float w;
        Color c;
        at(i, w, c);
        float half = w * 0.5f;
        bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        // In a closed line the last point repeats the first, so the segment before point 0 starts
        // at n - 2 and the one after the last point is segment 0. An open end has one neighbour
        // and uses its direction for both sides, which makes the end square.
        Vec2 dPrev = hasPrev ? dir(i > 0 ? i - 1 : n - 2) : Vec2{};
        Vec2 dNext = hasNext ? dir(i + 1 < n ? i : 0) : Vec2{};
        if (!hasPrev) dPrev = dNext;
        if (!hasNext) dNext = dPrev;
        Vec2 nPrev{-dPrev.y, dPrev.x}, nNext{-dNext.y, dNext.x};
        Vec2 m = (nPrev + nNext).Normalized();
        // The cosine of half the turning angle. A 60° bend gives 0.866, and the joint is stretched
        // by 1 / 0.866 = 1.155 so that the strip keeps its width; a 90° bend gives 0.707 and
        // counts as sharp.
        float cosHalf = Vec2::Dot(m, nNext);
        bool sharp = cosHalf < 0.8f;  // turning by more than about 74°
        if (!sharp) {
            across(pts[i], m, half, 1 / std::max(cosHalf, 1e-3f), c);
        } else {
            // Ends the strip square to the incoming segment, then resets `prev` so that the next
            // step begins a new strip square to the outgoing one. The disc fills the wedge between
            // them.
            across(pts[i], nPrev, half, 1, c);
            prev = -1;
            across(pts[i], nNext, half, 1, c);
            disc(pts[i], half, c);
        }
    }
    // The cap count acts as a switch here; the disc chooses its own number of segments from the
    // radius.
    if (!closed && capSegments > 0) {
        float w;
        Color c;
        at(0, w, c);
        disc(pts.front(), w * 0.5f, c);
        at(n - 1, w, c);
        disc(pts.back(), w * 0.5f, c);
    }
    DrawGeometry(verts, idx);
}

void Painter::DrawText(const TextLayout& layout, const RectF& box, Color tint, float rotation) {
    if (ClippedOut() || preparing_) return;
    bool turned = std::fabs(rotation) > 0.01f;
    Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    int a = static_cast<int>(layout.align);
    // The alignment values run in rows of three: the remainder picks left, centre or right, and
    // the quotient top, middle or bottom. A value of 5 gives h = 2 and v = 1, the right edge at
    // middle height.
    int h = a % 3, v = a / 3;
    float top = v == 0   ? box.y
                : v == 1 ? box.y + (box.h - layout.size.y) * 0.5f
                         : box.y + box.h - layout.size.y;
    for (const TextLine& line : layout.lines) {
        float left = h == 0   ? box.x
                     : h == 1 ? box.x + (box.w - line.width) * 0.5f
                              : box.x + box.w - line.width;
        for (size_t i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
            const TextRun& run = layout.runs[i];
            if (!run.texture) continue;
            Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a};
            // Upright runs are placed on whole pixels, so the text is not blurred by filtering
            // between them.
            RectF r{std::round(left + run.rect.x), std::round(top + run.rect.y), run.rect.w, run.rect.h};
            if (!turned) {
                DrawTexture(run.texture.get(), r, 0, c);
                continue;
            }
            // Each run turns about the box's centre, so the text keeps its shape.
            Vec2 pivot{(centre.x - r.x) / r.w, (centre.y - r.y) / r.h};
            DrawTexture(run.texture.get(), {left + run.rect.x, top + run.rect.y, run.rect.w, run.rect.h},
                        rotation, c, false, false, nullptr, pivot);
        }
    }
}

PixelRect Painter::ToPixels(const RectF& c) const {
    // The same pixels as the renderer's clip rectangle (see ApplyClip).
    int x0 = static_cast<int>(std::floor(std::clamp(c.x, -1e7f, 1e7f)));
    int y0 = static_cast<int>(std::floor(std::clamp(c.y, -1e7f, 1e7f)));
    int x1 = static_cast<int>(std::ceil(std::clamp(c.x + c.w, -1e7f, 1e7f)));
    int y1 = static_cast<int>(std::ceil(std::clamp(c.y + c.h, -1e7f, 1e7f)));
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Painter::TargetClip(SDL_Surface* target) const {
    if (clips_.empty()) return {0, 0, target->w, target->h};
    return ToPixels(clips_.back());
}

void Painter::PushClip(const RectF& rect) {
    // Each entry is already cut by the one below it, so the top alone describes the clip in force
    // and a nested clip cannot widen it. Each push needs its own pop.
    clips_.push_back(clips_.empty() ? rect : RectF::Intersect(clips_.back(), rect));
    ApplyClip();
}

void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() {
    // An empty clip is not given to SDL; ClippedOut makes the draw calls return early instead.
    if (clips_.empty() || clips_.back().Empty()) {
        SDL_RenderSetClipRect(sdl(), nullptr);
        return;
    }
    const RectF& c = clips_.back();
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(sdl(), &r);
}

}  // namespace pv
