// Compositing premultiplied images straight into a 32-bit target surface.
//
// The software renderer blends every textured draw pixel by pixel through a generic loop; sprites, which
// are most of a frame, are instead drawn here: each is kept premultiplied, with the span of covered pixels
// of every row, and blended four pixels at a time ("source over", the same result as SDL's blend mode
// BLEND, to within one step of rounding). Rows outside a sprite's shape are skipped, opaque runs copied.
//
// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888, or RGB888 whose top byte is ignored).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

struct SDL_Surface;

namespace pv {

struct PremultipliedImage {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // w * h, premultiplied colour
    // Per row, the covered columns [first, end); first == end for an empty row.
    std::vector<uint16_t> spanFirst, spanEnd;

    // Fills the spans from the pixels (call after writing them).
    void ComputeSpans();
};

// Integer rectangle in target pixels (x, y, w, h).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The part of `r` inside a w × h target (empty, all zero, when none is).
PixelRect Within(const PixelRect& r, int w, int h);

// The pixels of `target` a composite may touch: the surface's ARGB8888/RGB888 words, or null when the
// surface has another layout (then the caller draws another way).
uint32_t* CompositePixels(SDL_Surface* target);

// Draws `image` with its top left at (x, y) over `target`, inside `clip` (already within the target),
// multiplied by `tint` (colour and alpha, as SDL's colour and alpha modulation).
void Composite(SDL_Surface* target, const PremultipliedImage& image, int x, int y, const PixelRect& clip,
               Color tint = Color::White());

// Fills the whole target with an opaque colour (with ordinary stores: the frame drawn next finds the
// target in the cache, where SDL's clear streams past it).
void ClearTarget(SDL_Surface* target, Color color);

// A corner of a filled triangle: target pixels and straight colour.
struct ColorVertex {
    float x = 0, y = 0;
    Color color;
};

// Untextured triangles over `target` inside `clip`, colour interpolated across each, blended where not
// opaque. `indices` name the corners three by three (when empty, the vertices do). Pixels whose centre
// is inside are covered, with edges shared by two triangles covered once (left and top edges belong to
// the triangle right of and below them), so a translucent strip shows no seams.
void FillTriangles(SDL_Surface* target, const PixelRect& clip, const std::vector<ColorVertex>& vertices,
                   const std::vector<int>& indices);

// --- alpha masks on software targets: the pixels of a region are kept before a masked drawing, the
// masks' alpha gathered into a coverage map of the region, and the drawing then kept only in proportion
// to the coverage (or to what it leaves uncovered): before + (after - before) × coverage, which is the
// drawing composited with its alpha multiplied by the coverage.

// `coverage` (region.w × region.h) takes the larger of its value and `image`'s alpha at (x, y).
void AddCoverage(std::vector<uint8_t>& coverage, const PixelRect& region, const PremultipliedImage& image,
                 int x, int y);
// The same for a whole rectangle (a mask without a usable raster counts as its bounds).
void AddCoverageRect(std::vector<uint8_t>& coverage, const PixelRect& region, const PixelRect& rect);
// Mixes the region of `target` with `before` (its pixels when the layer began) by the coverage.
void ApplyCoverage(SDL_Surface* target, const PixelRect& region, const std::vector<uint32_t>& before,
                   const std::vector<uint8_t>& coverage, bool inside);
// The region's pixels, row by row.
std::vector<uint32_t> CopyRegion(SDL_Surface* target, const PixelRect& region);

// A corner of a textured triangle: target pixels, the colour that multiplies the texture, and where in
// the texture it is (0..1 across).
struct TexturedVertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

// Textured triangles, sampled bilinearly (clamped at the image's edges), multiplied by the interpolated
// vertex colour and blended over the target; the same coverage rule as FillTriangles.
void FillTexturedTriangles(SDL_Surface* target, const PixelRect& clip,
                           const std::vector<TexturedVertex>& vertices, const std::vector<int>& indices,
                           const PremultipliedImage& image);

// One row, `src` over `dst`; `factor` (each 0..255, for B, G, R, A in memory order) multiplies the source
// first, or is null for none. Exposed so the vector and plain forms can be checked against each other.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const uint16_t* factor);
void BlendRowPlain(uint32_t* dst, const uint32_t* src, int n, const uint16_t* factor);

}  // namespace pv
