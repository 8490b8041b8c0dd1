// Alpha masks: a layer that keeps what is drawn into it only where the masks' shapes cover (or do not).
//
// Software targets keep the region's pixels, draw as usual, gather the masks' alpha into a coverage map
// and mix the two (composite.h). Renderers with render targets draw into a screen-sized target texture
// (which then holds premultiplied colour), gather the masks into a second one, multiply the first by the
// second's alpha with a custom blend mode and composite the result as premultiplied colour. Anything
// else falls back to the caller's rectangle clipping.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"

namespace pv {

namespace {

SDL_BlendMode PremultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The destination multiplied by the source's alpha (inside) or by its complement (outside).
SDL_BlendMode MultiplyByCoverage(bool inside) {
    SDL_BlendFactor f = inside ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, f, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      f, SDL_BLENDOPERATION_ADD);
}

// Clears a rectangle of the current target to transparent.
void ClearToTransparent(SDL_Renderer* r, const PixelRect& region) {
    SDL_Rect rect{region.x, region.y, region.w, region.h};
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, &rect);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace

SDL_Texture* RenderContext::MaskTexture(int index, int w, int h) {
    if (software_ || index < 0 || index > 1 || w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_))
        return nullptr;
    if (maskW_ != w || maskH_ != h) {
        for (SDL_Texture*& t : maskTextures_)
            if (t) SDL_DestroyTexture(t), t = nullptr;
        maskW_ = w, maskH_ = h;
    }
    SDL_Texture*& t = maskTextures_[index];
    if (!t) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return nullptr;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        // Both blend modes must exist on this renderer, or masks fall back to rectangles.
        if (SDL_SetTextureBlendMode(t, MultiplyByCoverage(true)) != 0 ||
            SDL_SetTextureBlendMode(t, PremultipliedOver()) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    return t;
}

bool Painter::BeginMaskLayer(const RectF& area) {
    if (mask_.active || preparing_) return false;
    PixelRect region = ToPixels(clips_.empty() ? area : RectF::Intersect(area, clips_.back()));
    MaskLayer layer;
    if (SDL_Surface* target = ctx_.compositeTarget()) {
        region = Within(region, target->w, target->h);
        SDL_RenderFlush(sdl());
        layer.before = CopyRegion(target, region);
        layer.coverage.assign(static_cast<size_t>(region.w) * static_cast<size_t>(region.h), 0);
    } else {
        if (ctx_.software()) return false;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdl(), &w, &h) != 0) return false;
        SDL_Texture* drawing = ctx_.MaskTexture(0, w, h);
        SDL_Texture* coverage = ctx_.MaskTexture(1, w, h);
        if (!drawing || !coverage) return false;
        region = Within(region, w, h);
        layer.gpu = true;
        layer.previousTarget = SDL_GetRenderTarget(sdl());
        if (SDL_SetRenderTarget(sdl(), drawing) != 0) return false;
        ClearToTransparent(sdl(), region);
    }
    layer.active = true;
    layer.region = region;
    mask_ = std::move(layer);
    // Drawing stays inside the region: only it is mixed back.
    PushClip({static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
              static_cast<float>(region.h)});
    return true;
}

void Painter::AddMaskCoverage(const SpriteAsset& sprite, const RectF& dst, float rotation, bool flipX,
                              bool flipY, Vec2 pivot) {
    if (!mask_.active || mask_.region.w <= 0 || dst.Empty()) return;
    if (!mask_.gpu) {
        float left = 0, top = 0;
        RenderContext::Raster* r = PlaceTurned(sprite, dst, rotation, flipX, flipY, pivot, true, left, top);
        if (r && r->image) {
            AddCoverage(mask_.coverage, mask_.region, *r->image, static_cast<int>(left),
                        static_cast<int>(top));
        } else {
            // Too large to keep turned: its bounds.
            float a = rotation * kDeg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
            float bw = dst.w * c + dst.h * s, bh = dst.w * s + dst.h * c;
            Vec2 centre{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
            AddCoverageRect(mask_.coverage, mask_.region,
                            ToPixels({centre.x - bw * 0.5f, centre.y - bh * 0.5f, bw, bh}));
        }
        return;
    }
    if (!mask_.coverageStarted) {
        SDL_SetRenderTarget(sdl(), ctx_.MaskTexture(1, ctx_.maskWidth(), ctx_.maskHeight()));
        ClearToTransparent(sdl(), mask_.region);
        ApplyClip();
        mask_.coverageStarted = true;
    }
    DrawSprite(sprite, dst, rotation, Color::White(), flipX, flipY, nullptr, pivot);
}

void Painter::EndMaskLayer(bool inside) {
    if (!mask_.active) return;
    MaskLayer layer = std::move(mask_);
    mask_ = MaskLayer{};
    PopClip();
    if (layer.region.w <= 0 || layer.region.h <= 0) {
        if (layer.gpu) SDL_SetRenderTarget(sdl(), layer.previousTarget), ApplyClip();
        return;
    }
    if (!layer.gpu) {
        SDL_RenderFlush(sdl());
        ApplyCoverage(ctx_.compositeTarget(), layer.region, layer.before, layer.coverage, inside);
        return;
    }
    SDL_Texture* drawing = ctx_.MaskTexture(0, ctx_.maskWidth(), ctx_.maskHeight());
    SDL_Texture* coverage = ctx_.MaskTexture(1, ctx_.maskWidth(), ctx_.maskHeight());
    SDL_Rect rect{layer.region.x, layer.region.y, layer.region.w, layer.region.h};
    if (!layer.coverageStarted) {  // no mask reached the region: nothing covered
        SDL_SetRenderTarget(sdl(), coverage);
        ClearToTransparent(sdl(), layer.region);
    }
    SDL_SetRenderTarget(sdl(), drawing);
    SDL_RenderSetClipRect(sdl(), nullptr);
    SDL_SetTextureColorMod(coverage, 255, 255, 255);
    SDL_SetTextureAlphaMod(coverage, 255);
    SDL_SetTextureBlendMode(coverage, MultiplyByCoverage(inside));
    SDL_RenderCopy(sdl(), coverage, &rect, &rect);
    SDL_SetRenderTarget(sdl(), layer.previousTarget);
    ApplyClip();
    SDL_SetTextureColorMod(drawing, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawing, 255);
    SDL_SetTextureBlendMode(drawing, PremultipliedOver());
    SDL_RenderCopy(sdl(), drawing, &rect, &rect);
}

}  // namespace pv
