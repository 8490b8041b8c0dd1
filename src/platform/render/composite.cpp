// Source-over blending of premultiplied rows: four pixels a step with SSE2, one at a time elsewhere.
#include "platform/render/composite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pv {

namespace {

// x / 255 rounded, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
    // Adding 128 rounds, and adding x >> 8 corrects for dividing by 256 instead of 255. For 65025
    // (255 * 255) the sum is 65153, plus 254 makes 65407, and the shift gives 255; a bare shift of
    // 65025 would give 254.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Multiplies each channel by its own factor, lowest byte first, so `f` is in B G R A order.
// Factors must be 0..255 to stay in Div255's exact range: 200 by 128 gives 100.
inline uint32_t Modulate(uint32_t s, const uint16_t* f) {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k)
        out |= Div255(((s >> (8 * k)) & 0xFF) * f[k]) << (8 * k);
    return out;
}

// Computes s + d * (255 - alpha) / 255 for each channel. Red 128 at alpha 128 over opaque white
// gives red 128 + 127 = 255 and blue 0 + 127 = 127.
inline uint32_t Over(uint32_t d, uint32_t s) {
    uint32_t sa = s >> 24;
    if (sa == 255) return s;
    // The whole word is tested, not just the alpha, because a premultiplied pixel with colour but
    // zero alpha still adds light.
    if (s == 0) return d;
    uint32_t inv = 255 - sa, out = 0;
    for (int k = 0; k < 4; ++k) {
        uint32_t v = ((s >> (8 * k)) & 0xFF) + Div255(((d >> (8 * k)) & 0xFF) * inv);
        // A source colour greater than its alpha can push the sum past 255, which would spill into
        // the next channel's bits.
        out |= std::min<uint32_t>(v, 255) << (8 * k);
    }
    return out;
}

#if defined(__SSE2__)
// Div255 on eight lanes. The largest intermediate, 65407, still fits an unsigned 16-bit lane, and
// the logical shifts treat the lanes as unsigned.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha copied to its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i px16) {
    // After widening, each pixel fills four lanes with alpha in the fourth, hence index 3 for both
    // halves.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

}  // namespace

// Finds for each row the range [first, end) outside which every pixel is a zero word. Composite
// reads these ranges, so this must run before an image is drawn and again whenever its pixels
// change.
void PremultipliedImage::ComputeSpans() {
    spanFirst.assign(static_cast<size_t>(h), 0);
    spanEnd.assign(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        int a = 0, b = w;
        while (a < w && row[a] == 0)
            ++a;
        // On a blank row `a` has already reached w, so this loop stops at once and the span is
        // empty.
        while (b > a && row[b - 1] == 0)
            --b;
        // Spans are stored in 16 bits, which holds widths up to 65535.
        spanFirst[static_cast<size_t>(y)] = static_cast<uint16_t>(a);
        spanEnd[static_cast<size_t>(y)] = static_cast<uint16_t>(b);
    }
}

// Intersects `r` with the area from (0, 0) to (w, h). An empty result has both sizes zero, so
// callers need to test only the width. For example, {-5, 10, 20, 20} within 100 x 100 becomes {0,
// 10, 15, 20}.
PixelRect Within(const PixelRect& r, int w, int h) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The gate for every function here that touches a surface: null means it cannot be addressed as
// plain 32-bit words with blue in the lowest byte. Callers then do nothing, or in CopyRegion's
// case return zeros.
uint32_t* CompositePixels(SDL_Surface* target) {
    if (!target || !target->pixels || !target->format) return nullptr;
    Uint32 f = target->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return nullptr;
    // Callers step rows by pitch / 4 words and never lock, so the pitch must divide evenly and the
    // surface must need no locking.
    if (target->pitch % 4 != 0 || SDL_MUSTLOCK(target)) return nullptr;
    return static_cast<uint32_t*>(target->pixels);
}

// The scalar form, which gives the same bytes as the SSE2 path. A null `factor` means the source
// is used unchanged.
void BlendRowPlain(uint32_t* dst, const uint32_t* src, int n, const uint16_t* factor) {
    for (int i = 0; i < n; ++i)
        dst[i] = Over(dst[i], factor ? Modulate(src[i], factor) : src[i]);
}

#if defined(__SSE2__)
namespace {

// Four pixels of `src` over `dst`.
inline void Blend4(uint32_t* dst, const uint32_t* src, const uint16_t* factor) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (factor) {
        // The four factors are packed B first and repeated, because each widened half of the
        // register holds two pixels.
        __m128i fv = _mm_set1_epi64x(static_cast<long long>(
            static_cast<uint64_t>(factor[0]) | static_cast<uint64_t>(factor[1]) << 16 |
            static_cast<uint64_t>(factor[2]) << 32 | static_cast<uint64_t>(factor[3]) << 48));
        __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), fv));
        __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), fv));
        s = _mm_packus_epi16(lo, hi);
    }
    // Returning here leaves the destination neither read nor written, which keeps empty areas
    // cheap.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) return;  // all clear
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i* d = reinterpret_cast<__m128i*>(dst);
    // With four opaque pixels nothing of the destination shows through, so it is overwritten
    // without being read.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
        _mm_storeu_si128(d, s);  // all opaque
        return;
    }
    const __m128i full = _mm_set1_epi16(255);
    __m128i dv = _mm_loadu_si128(d);
    __m128i invLo = _mm_sub_epi16(full, SpreadAlpha(_mm_unpacklo_epi8(s, zero)));
    __m128i invHi = _mm_sub_epi16(full, SpreadAlpha(_mm_unpackhi_epi8(s, zero)));
    // The low half carries pixels 0 and 1, the high half 2 and 3; the pack below puts them back in
    // that order.
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), invLo));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), invHi));
    // The saturating add does the job of the clamp to 255 in Over.
    _mm_storeu_si128(d, _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
}

// The last one to three pixels of a row go through the same step, padded with clear pixels.
inline void BlendTail(uint32_t* dst, const uint32_t* src, int rest, const uint16_t* factor) {
    if (rest <= 0) return;
    // Working on local copies keeps the four-pixel load and store from running past the row's end
    // or into pixels outside the clip; only `rest` pixels are copied back.
    uint32_t s[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
    std::copy(src, src + rest, s);
    std::copy(dst, dst + rest, d);
    Blend4(d, s, factor);
    std::copy(d, d + rest, dst);
}

}  // namespace
#endif

// Blends n premultiplied pixels. With SSE2, n = 10 takes two steps of four and a tail of two.
// Neither pointer needs alignment, since the loads and stores are unaligned ones.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const uint16_t* factor) {
#if defined(__SSE2__)
    int i = 0;
    for (; i + 4 <= n; i += 4)
        Blend4(dst + i, src + i, factor);
    BlendTail(dst + i, src + i, n - i, factor);
#else
    BlendRowPlain(dst, src, n, factor);
#endif
}

// Draws the image with its top-left corner at (x, y), multiplied by `tint`. It relies on the spans
// from ComputeSpans, one entry per image row.
void Composite(SDL_Surface* target, const PremultipliedImage& image, int x, int y, const PixelRect& clip,
               Color tint) {
    uint32_t* px = CompositePixels(target);
    if (!px || image.w <= 0 || image.h <= 0) return;
    // The drawn area is the overlap of clip, image and target. An image 50 wide at x = -10 with a
    // clip of 0..100 covers columns 0 to 39 on a target at least that wide.
    int x0 = std::max({clip.x, x, 0}), x1 = std::min({clip.x + clip.w, x + image.w, target->w});
    int y0 = std::max({clip.y, y, 0}), y1 = std::min({clip.y + clip.h, y + image.h, target->h});
    if (x0 >= x1 || y0 >= y1) return;
    auto byte = [](float v) { return static_cast<uint16_t>(std::lround(Clamp01(v) * 255.0f)); };
    uint16_t ma = byte(tint.a);
    // The tint is premultiplied too, so that the product with a premultiplied pixel stays
    // premultiplied. Full red at alpha 0.5 gives ma = 128 and a red factor of 128.
    uint16_t factor[4] = {static_cast<uint16_t>(Div255(byte(tint.b) * ma)),
                          static_cast<uint16_t>(Div255(byte(tint.g) * ma)),
                          static_cast<uint16_t>(Div255(byte(tint.r) * ma)), ma};
    // An opaque white tint changes nothing, so BlendRow gets a null factor and skips the
    // multiplication.
    bool plain = factor[0] == 255 && factor[1] == 255 && factor[2] == 255 && factor[3] == 255;
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    for (int ty = y0; ty < y1; ++ty) {
        size_t row = static_cast<size_t>(ty - y);
        // The row's span trims the clear margins. Both ends are in target coordinates, so a - x
        // below is the matching image column.
        int a = std::max(x0, x + image.spanFirst[row]), b = std::min(x1, x + image.spanEnd[row]);
        if (a >= b) continue;
        BlendRow(px + static_cast<size_t>(ty) * pitch + static_cast<size_t>(a),
                 image.pixels.data() + row * static_cast<size_t>(image.w) + static_cast<size_t>(a - x), b - a,
                 plain ? nullptr : factor);
    }
}

namespace {

// 0..255 to the nearest step, clamped (a NaN gives 0).
inline uint32_t Byte(float v) {
    // Written as a negated comparison because every comparison with NaN is false, so NaN lands
    // here as well.
    if (!(v > 0)) return 0;
    // Large and infinite values are caught before the cast, where converting them to an integer
    // would be undefined.
    return v >= 254.5f ? 255u : static_cast<uint32_t>(v + 0.5f);
}

// The first pixel whose centre is at or after `v` (far-off coordinates are held to a range an int keeps).
inline int FirstCentreAtOrAfter(float v) {
    // Pixel p has its centre at p + 0.5, so v = 3.5 gives 3 and v = 3.6 gives 4. The same function
    // serves as inclusive start and exclusive end.
    return static_cast<int>(std::ceil(std::clamp(v - 0.5f, -1e7f, 1e7f)));
}

// A triangle edge from its upper to its lower end. Where it crosses a row is computed the same way for
// both triangles that share it, so they agree on the pixel that separates them.
struct Edge {
    float x0, y0, slope;  // x at the upper end, that end's y, dx/dy
    float XAt(float yc) const { return x0 + (yc - y0) * slope; }
};

template <class P>
Edge MakeEdge(const P& upper, const P& lower) {
    // A horizontal edge gets slope 0 instead of a division by zero. ForEachSpan never takes a
    // crossing from one, since no row centre lies in its empty height.
    float dy = lower.y - upper.y;
    return {upper.x, upper.y, dy > 0 ? (lower.x - upper.x) / dy : 0.0f};
}

// Calls fn(y, x0, x1) for every row of the triangle inside `clip`, with the columns [x0, x1) whose pixel
// centres are inside: rows whose centre lies in [top, bottom) are covered, the upper short edge owning
// [top, middle) and the lower one [middle, bottom).
template <class P, class Fn>
void ForEachSpan(const P& a, const P& b, const P& c, const PixelRect& clip, Fn&& fn) {
    // Pointers are sorted, not vertices, so nothing is copied. Sorting by y loses the winding,
    // which is why left and right are settled for each row below.
    const P* v[3] = {&a, &b, &c};
    std::sort(v, v + 3, [](const P* p, const P* q) { return p->y < q->y; });
    Edge longEdge = MakeEdge(*v[0], *v[2]), upper = MakeEdge(*v[0], *v[1]), lower = MakeEdge(*v[1], *v[2]);
    // Both ends round the same way, so triangles that meet at a horizontal edge do not draw a row
    // twice. A triangle from y = 2 to y = 5 covers rows 2, 3 and 4.
    int y0 = std::max(clip.y, FirstCentreAtOrAfter(v[0]->y));
    int y1 = std::min(clip.y + clip.h, FirstCentreAtOrAfter(v[2]->y));
    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        // The long edge runs the full height and bounds every row; the row's centre decides which
        // short edge is opposite.
        float xa = longEdge.XAt(yc), xb = (yc < v[1]->y ? upper : lower).XAt(yc);
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        int x0 = std::max(clip.x, FirstCentreAtOrAfter(xl));
        // Where two triangles share an edge, this exclusive end equals the neighbour's start,
        // leaving no gap and no pixel blended twice.
        int x1 = std::min(clip.x + clip.w, FirstCentreAtOrAfter(xr));
        if (x0 < x1) fn(y, x0, x1);
    }
}

// A value given at three corners as a plane over the triangle: base + gx * x + gy * y.
struct Plane {
    float base = 0, gx = 0, gy = 0;
    float At(float x, float y) const { return base + gx * x + gy * y; }
};

template <class P>
Plane MakePlane(float va, float vb, float vc, const P& a, const P& b, const P& c, float area) {
    // Solves for the plane through the three corner values. `area` is the signed determinant and
    // must not be zero; its sign cancels, so either winding works. With corners (0,0), (10,0),
    // (0,10) and values 0, 255, 0 the area is 100, gx is 25.5 and gy is 0.
    float d1 = vb - va, d2 = vc - va;
    Plane p;
    p.gx = (d1 * (c.y - a.y) - d2 * (b.y - a.y)) / area;
    p.gy = (d2 * (b.x - a.x) - d1 * (c.x - a.x)) / area;
    p.base = va - p.gx * a.x - p.gy * a.y;
    return p;
}

// Pixels x0..x1 of a row with colour `start` (B G R A, 0..255) changing by `step` a pixel, over what is
// there (or replacing it when opaque).
#if defined(__SSE2__)
void ShadeSpan(uint32_t* row, int x0, int x1, const float* start, const float* step, bool opaque) {
    // `v` is stepped unclamped and only the copy used for the pixel is clamped, so a colour that
    // starts out of range comes back into it at the right place.
    __m128 v = _mm_loadu_ps(start);
    const __m128 g = _mm_loadu_ps(step), lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f),
                 half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    for (int x = x0; x < x1; ++x, v = _mm_add_ps(v, g)) {
        // The same rounding as Byte: clamped, then to the nearest step.
        __m128i c = _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(v, lo), hi), half));
        __m128i c16 = _mm_packs_epi32(c, c);
        if (opaque) {
            // Alpha is forced to 255, since the stepped value may drift slightly below it.
            row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c16, c16))) | 0xFF000000u;
            continue;
        }
        __m128i a16 = _mm_shufflelo_epi16(c16, _MM_SHUFFLE(3, 3, 3, 3));
        // Lane 3 of the multiplier is 255, so alpha passes through unchanged while the three
        // colours are multiplied by it.
        __m128i s16 = Div255x8(_mm_mullo_epi16(c16, _mm_insert_epi16(a16, 255, 3)));  // premultiplied
        __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[x])), zero);
        __m128i o = _mm_add_epi16(s16, Div255x8(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a16))));
        row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(o, o)));
    }
}
#else
// The scalar counterpart: `start` holds the values at the centre of pixel x0, and Byte clamps each
// one as it is used.
void ShadeSpan(uint32_t* row, int x0, int x1, const float* start, const float* step, bool opaque) {
    float val[4] = {start[0], start[1], start[2], start[3]};
    for (int x = x0; x < x1; ++x) {
        if (opaque) {
            row[x] = 0xFF000000u | Byte(val[2]) << 16 | Byte(val[1]) << 8 | Byte(val[0]);
        } else {
            uint32_t al = Byte(val[3]), s = al << 24;
            for (int k = 0; k < 3; ++k)
                s |= Div255(Byte(val[k]) * al) << (8 * k);
            row[x] = Over(row[x], s);
        }
        for (int k = 0; k < 4; ++k)
            val[k] += step[k];
    }
}
#endif

// Writes without further bounds checks, so `clip` must already lie within the target. `pitch`
// counts pixels, not bytes.
void FillTriangle(uint32_t* px, size_t pitch, const PixelRect& clip, const ColorVertex& a,
                  const ColorVertex& b, const ColorVertex& c) {
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!std::isfinite(area) || std::fabs(area) <= 1e-6f) return;  // degenerate, or off any scale
    // Colour per channel (0..255, B G R A) as planes over the triangle.
    const Color* cs[3] = {&a.color, &b.color, &c.color};
    float ch[3][4];
    for (int i = 0; i < 3; ++i)
        ch[i][0] = cs[i]->b * 255, ch[i][1] = cs[i]->g * 255, ch[i][2] = cs[i]->r * 255,
        ch[i][3] = cs[i]->a * 255;
    Plane planes[4];
    float gx[4];
    bool uniform = true, opaque = true;
    for (int k = 0; k < 4; ++k) {
        planes[k] = MakePlane(ch[0][k], ch[1][k], ch[2][k], a, b, c, area);
        gx[k] = planes[k].gx;
        // Exact equality at all three corners allows one precomputed word for the whole triangle
        // instead of shading each pixel.
        uniform = uniform && ch[1][k] == ch[0][k] && ch[2][k] == ch[0][k];
    }
    // The threshold is the one at which Byte yields 255, so alphas that would round to opaque
    // count as opaque.
    for (int i = 0; i < 3; ++i)
        opaque = opaque && ch[i][3] >= 254.5f;
    uint32_t flat = 0;
    if (uniform) {
        uint32_t al = Byte(ch[0][3]);
        if (al == 0) return;
        flat = al << 24;
        // Colours are premultiplied here once because Over expects that form; an opaque colour
        // needs no scaling.
        for (int k = 0; k < 3; ++k)
            flat |= (opaque ? Byte(ch[0][k]) : Div255(Byte(ch[0][k]) * al)) << (8 * k);
    }
    ForEachSpan(a, b, c, clip, [&](int y, int x0, int x1) {
        uint32_t* row = px + static_cast<size_t>(y) * pitch;
        if (uniform) {
            if (opaque) {
                // Opaque pixels replace the destination, so it need not be read.
                std::fill(row + x0, row + x1, flat);
            } else {
                for (int x = x0; x < x1; ++x)
                    row[x] = Over(row[x], flat);
            }
            return;
        }
        // Each row restarts from the planes at its first pixel centre, so stepping error builds up
        // over one row at most.
        float xc = static_cast<float>(x0) + 0.5f, yc = static_cast<float>(y) + 0.5f;
        float val[4];
        for (int k = 0; k < 4; ++k)
            val[k] = planes[k].At(xc, yc);
        ShadeSpan(row, x0, x1, val, gx, opaque);
    });
}

#if !defined(__SSE2__)
// One pixel of `image` at texel position (tx, ty), bilinear between the four nearest texel centres,
// clamped at the edges; premultiplied B G R A in 0..255.
inline void Sample(const PremultipliedImage& image, float tx, float ty, float out[4]) {
    // Texel centres sit at half coordinates, so the shift makes whole numbers fall on centres. A
    // position of 3.0 becomes 2.5, an even mix of texels 2 and 3.
    tx -= 0.5f, ty -= 0.5f;
    float fx0 = std::floor(tx), fy0 = std::floor(ty);
    float fx = tx - fx0, fy = ty - fy0;
    // The clamp comes before the cast so that a far-off coordinate fits an int, and leaves room
    // for x0 + 1.
    int x0 = static_cast<int>(std::clamp(fx0, -1.0f, static_cast<float>(image.w)));
    int y0 = static_cast<int>(std::clamp(fy0, -1.0f, static_cast<float>(image.h)));
    // Beyond an edge both columns clamp to the same texel: x0 = -1 gives 0 and 0, which repeats
    // the border.
    int xa = std::clamp(x0, 0, image.w - 1), xb = std::clamp(x0 + 1, 0, image.w - 1);
    int ya = std::clamp(y0, 0, image.h - 1), yb = std::clamp(y0 + 1, 0, image.h - 1);
    size_t w = static_cast<size_t>(image.w);
    uint32_t p00 = image.pixels[static_cast<size_t>(ya) * w + static_cast<size_t>(xa)];
    uint32_t p10 = image.pixels[static_cast<size_t>(ya) * w + static_cast<size_t>(xb)];
    uint32_t p01 = image.pixels[static_cast<size_t>(yb) * w + static_cast<size_t>(xa)];
    uint32_t p11 = image.pixels[static_cast<size_t>(yb) * w + static_cast<size_t>(xb)];
    if ((p00 | p10 | p01 | p11) == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        auto at = [k](uint32_t p) { return static_cast<float>((p >> (8 * k)) & 0xFF); };
        float top = at(p00) + (at(p10) - at(p00)) * fx, bottom = at(p01) + (at(p11) - at(p01)) * fx;
        out[k] = top + (bottom - top) * fy;
    }
}
#endif

// Has the same needs as FillTriangle for `clip` and `pitch`, plus an image with at least one
// pixel, since the edge clamps use w - 1 and h - 1.
void FillTexturedTriangle(uint32_t* px, size_t pitch, const PixelRect& clip, const TexturedVertex& a,
                          const TexturedVertex& b, const TexturedVertex& c, const PremultipliedImage& image) {
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!std::isfinite(area) || std::fabs(area) <= 1e-6f) return;
    float w = static_cast<float>(image.w), h = static_cast<float>(image.h);
    // Used only by the SSE2 branch, hence the attribute.
    [[maybe_unused]] size_t iw = static_cast<size_t>(image.w);
    // Scaling u and v by the image size first makes the planes step directly in texels.
    Plane u = MakePlane(a.u * w, b.u * w, c.u * w, a, b, c, area);
    Plane v = MakePlane(a.v * h, b.v * h, c.v * h, a, b, c, area);
    // The vertex colour multiplies the texture (premultiplied: colour times its alpha, and the alpha).
    auto factors = [](const Color& col, float out[4]) {
        // Factors stay in 0..1 while texels are 0..255, so their products are already on the pixel
        // scale.
        float al = Clamp01(col.a);
        out[0] = Clamp01(col.b) * al, out[1] = Clamp01(col.g) * al, out[2] = Clamp01(col.r) * al, out[3] = al;
    };
    float fa[4], fb[4], fc[4];
    factors(a.color, fa), factors(b.color, fb), factors(c.color, fc);
    Plane f[4];
    for (int k = 0; k < 4; ++k)
        f[k] = MakePlane(fa[k], fb[k], fc[k], a, b, c, area);
    ForEachSpan(a, b, c, clip, [&](int y, int x0, int x1) {
        uint32_t* row = px + static_cast<size_t>(y) * pitch;
        float yc = static_cast<float>(y) + 0.5f, xc = static_cast<float>(x0) + 0.5f;
        float tu = u.At(xc, yc), tv = v.At(xc, yc);
#if defined(__SSE2__)
        __m128 fv = _mm_setr_ps(f[0].At(xc, yc), f[1].At(xc, yc), f[2].At(xc, yc), f[3].At(xc, yc));
        const __m128 fstep = _mm_setr_ps(f[0].gx, f[1].gx, f[2].gx, f[3].gx);
        const __m128 one = _mm_set1_ps(1.0f), inv255 = _mm_set1_ps(1.0f / 255), half = _mm_set1_ps(0.5f);
        const __m128i zero = _mm_setzero_si128();
        auto unpack = [&](uint32_t p) {
            __m128i q = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero);
            return _mm_cvtepi32_ps(_mm_unpacklo_epi16(q, zero));
        };
        // Texture position and colour factors advance together by their x gradients; the increment
        // also runs on `continue`, so skipped pixels do not shift the rest.
        for (int x = x0; x < x1; ++x, tu += u.gx, tv += v.gx, fv = _mm_add_ps(fv, fstep)) {
            float sx = tu - 0.5f, sy = tv - 0.5f;
            float fx0 = std::floor(sx), fy0 = std::floor(sy);
            int ix = static_cast<int>(std::clamp(fx0, -1.0f, w)),
                iy = static_cast<int>(std::clamp(fy0, -1.0f, h));
            int xa = std::clamp(ix, 0, image.w - 1), xb = std::clamp(ix + 1, 0, image.w - 1);
            const uint32_t* ra =
                image.pixels.data() + static_cast<size_t>(std::clamp(iy, 0, image.h - 1)) * iw;
            const uint32_t* rb =
                image.pixels.data() + static_cast<size_t>(std::clamp(iy + 1, 0, image.h - 1)) * iw;
            uint32_t p00 = ra[xa], p10 = ra[xb], p01 = rb[xa], p11 = rb[xb];
            // Four clear texels can add nothing, so the arithmetic is skipped and the destination
            // stays as it is.
            if ((p00 | p10 | p01 | p11) == 0) continue;
            __m128 wx = _mm_set1_ps(sx - fx0), wy = _mm_set1_ps(sy - fy0);
            __m128 q00 = unpack(p00), q10 = unpack(p10), q01 = unpack(p01), q11 = unpack(p11);
            __m128 top = _mm_add_ps(q00, _mm_mul_ps(_mm_sub_ps(q10, q00), wx));
            __m128 bottom = _mm_add_ps(q01, _mm_mul_ps(_mm_sub_ps(q11, q01), wx));
            __m128 sv = _mm_mul_ps(_mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), wy)), fv);
            __m128 sa = _mm_shuffle_ps(sv, sv, _MM_SHUFFLE(3, 3, 3, 3));
            // Alpha under half a step would round to 0, so the pixel is left alone.
            if (_mm_cvtss_f32(sa) < 0.5f) continue;
            // The destination's share: alpha 255 keeps none of it, and alpha 51 keeps 0.8.
            __m128 keep = _mm_sub_ps(one, _mm_mul_ps(sa, inv255));
            __m128 out = _mm_add_ps(sv, _mm_mul_ps(unpack(row[x]), keep));
            // Adding a half before truncating rounds to nearest; the packs that follow saturate to
            // 0..255.
            __m128i o = _mm_cvttps_epi32(_mm_add_ps(out, half));
            o = _mm_packs_epi32(o, o);
            row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(o, o)));
        }
#else
        // The factor planes are evaluated afresh at each pixel here, while the texture position is
        // stepped.
        for (int x = x0; x < x1; ++x, tu += u.gx, tv += v.gx) {
            float cx = static_cast<float>(x) + 0.5f;
            float s[4];
            Sample(image, tu, tv, s);
            float sa = s[3] * f[3].At(cx, yc);
            if (sa < 0.5f) continue;
            uint32_t out = 0, d = row[x];
            float keep = 1 - sa / 255;
            for (int k = 0; k < 3; ++k) {
                float value = s[k] * f[k].At(cx, yc) + static_cast<float>((d >> (8 * k)) & 0xFF) * keep;
                out |= Byte(value) << (8 * k);
            }
            out |= Byte(sa + static_cast<float>(d >> 24) * keep) << 24;
            row[x] = out;
        }
#endif
    });
}

// Calls fn(a, b, c) for each triangle: the vertices three by three, or as `indices` name them (a triple
// naming a vertex that is not there is skipped).
template <class V, class Fn>
void ForEachTriangle(const std::vector<V>& vertices, const std::vector<int>& indices, Fn&& fn) {
    size_t n = vertices.size();
    if (indices.empty()) {
        // One or two leftover vertices are ignored. Writing i + 2 < n rather than i < n - 2 avoids
        // unsigned wrap-around when there are fewer than two.
        for (size_t i = 0; i + 2 < n; i += 3)
            fn(vertices[i], vertices[i + 1], vertices[i + 2]);
        return;
    }
    // The sign is tested first, because a negative index would turn into a huge size_t.
    auto valid = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (valid(ia) && valid(ib) && valid(ic))
            fn(vertices[static_cast<size_t>(ia)], vertices[static_cast<size_t>(ib)],
               vertices[static_cast<size_t>(ic)]);
    }
}

}  // namespace

void FillTexturedTriangles(SDL_Surface* target, const PixelRect& clip,
                           const std::vector<TexturedVertex>& vertices, const std::vector<int>& indices,
                           const PremultipliedImage& image) {
    uint32_t* px = CompositePixels(target);
    // This runs before the null check on `px`, so a null target is treated as 0 x 0 and yields an
    // empty clip.
    PixelRect c = Within(clip, target ? target->w : 0, target ? target->h : 0);
    if (!px || image.w <= 0 || image.h <= 0 || c.w <= 0) return;
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    ForEachTriangle(vertices, indices,
                    [&](const TexturedVertex& p, const TexturedVertex& q, const TexturedVertex& r) {
                        FillTexturedTriangle(px, pitch, c, p, q, r, image);
                    });
}

// Fills the whole surface with an opaque colour; the alpha of `color` is ignored.
void ClearTarget(SDL_Surface* target, Color color) {
    uint32_t* px = CompositePixels(target);
    if (!px) return;
    uint32_t word = 0xFF000000u | Byte(Clamp01(color.r) * 255) << 16 | Byte(Clamp01(color.g) * 255) << 8 |
                    Byte(Clamp01(color.b) * 255);
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    // Filled row by row, because the pitch may be wider than the visible width.
    for (int y = 0; y < target->h; ++y)
        std::fill(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + target->w, word);
}

// The clip is cut to the target once here, and FillTriangle depends on that for every triangle.
void FillTriangles(SDL_Surface* target, const PixelRect& clip, const std::vector<ColorVertex>& vertices,
                   const std::vector<int>& indices) {
    uint32_t* px = CompositePixels(target);
    PixelRect c = Within(clip, target ? target->w : 0, target ? target->h : 0);
    if (!px || c.w <= 0) return;
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    ForEachTriangle(vertices, indices, [&](const ColorVertex& p, const ColorVertex& q, const ColorVertex& r) {
        FillTriangle(px, pitch, c, p, q, r);
    });
}

// Returns the region's pixels tightly packed, region.w to a row. The region is not clipped, so it
// must lie within the target with non-negative sizes. An unusable target gives a buffer of the
// same size filled with zeros.
std::vector<uint32_t> CopyRegion(SDL_Surface* target, const PixelRect& region) {
    std::vector<uint32_t> out(static_cast<size_t>(region.w) * static_cast<size_t>(region.h));
    uint32_t* px = CompositePixels(target);
    if (!px) return out;
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    for (int y = 0; y < region.h; ++y) {
        const uint32_t* row = px + static_cast<size_t>(region.y + y) * pitch + static_cast<size_t>(region.x);
        std::copy(row, row + region.w, out.begin() + static_cast<ptrdiff_t>(y) * region.w);
    }
    return out;
}

// Merges the image's alpha into a mask of one byte per pixel of `region`, so `coverage` must hold
// region.w * region.h bytes. Parts outside the region are ignored.
void AddCoverage(std::vector<uint8_t>& coverage, const PixelRect& region, const PremultipliedImage& image,
                 int x, int y) {
    int x0 = std::max(region.x, x), x1 = std::min(region.x + region.w, x + image.w);
    int y0 = std::max(region.y, y), y1 = std::min(region.y + region.h, y + image.h);
    for (int ty = y0; ty < y1; ++ty) {
        const uint32_t* src =
            image.pixels.data() + static_cast<size_t>(ty - y) * static_cast<size_t>(image.w);
        uint8_t* dst = coverage.data() + static_cast<size_t>(ty - region.y) * static_cast<size_t>(region.w);
        for (int tx = x0; tx < x1; ++tx) {
            auto a = static_cast<uint8_t>(src[tx - x] >> 24);
            uint8_t& c = dst[tx - region.x];
            // The maximum is kept rather than a sum, so overlapping images do not add up: 100
            // followed by 180 gives 180, and a later 50 changes nothing.
            c = std::max(c, a);
        }
    }
}

// Marks the part of `rect` inside the region as fully covered, in the same mask layout as
// AddCoverage.
void AddCoverageRect(std::vector<uint8_t>& coverage, const PixelRect& region, const PixelRect& rect) {
    int x0 = std::max(region.x, rect.x), x1 = std::min(region.x + region.w, rect.x + rect.w);
    int y0 = std::max(region.y, rect.y), y1 = std::min(region.y + region.h, rect.y + rect.h);
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            coverage[static_cast<size_t>(ty - region.y) * static_cast<size_t>(region.w) +
                     static_cast<size_t>(tx - region.x)] = 255;
}

// Limits what was drawn since `before` was taken to the mask, or to its outside when `inside` is
// false. `before` must be a CopyRegion of the same region made ahead of the drawing, and
// `coverage` must have one entry per pixel of it.
void ApplyCoverage(SDL_Surface* target, const PixelRect& region, const std::vector<uint32_t>& before,
                   const std::vector<uint8_t>& coverage, bool inside) {
    uint32_t* px = CompositePixels(target);
    if (!px) return;
    size_t pitch = static_cast<size_t>(target->pitch / 4);
    for (int y = 0; y < region.h; ++y) {
        uint32_t* row = px + static_cast<size_t>(region.y + y) * pitch + static_cast<size_t>(region.x);
        size_t base = static_cast<size_t>(y) * static_cast<size_t>(region.w);
        for (int x = 0; x < region.w; ++x) {
            uint32_t m = coverage[base + static_cast<size_t>(x)];
            // Inverting the mask lets one loop serve both cases: from here on `m` is the share of
            // the new pixel to keep.
            if (!inside) m = 255 - m;
            if (m == 255) continue;
            uint32_t b = before[base + static_cast<size_t>(x)];
            // Nothing of the new pixel is kept, so the saved one is put back exactly.
            if (m == 0) {
                row[x] = b;
                continue;
            }
            uint32_t d = row[x], out = 0;
            for (int k = 0; k < 4; ++k) {
                uint32_t dv = (d >> (8 * k)) & 0xFF, bv = (b >> (8 * k)) & 0xFF;
                // The weights add up to 255, so the sum stays in Div255's exact range. New 200 and
                // old 100 at m = 64 give (12800 + 19100) / 255, which rounds to 125.
                out |= Div255(dv * m + bv * (255 - m)) << (8 * k);
            }
            row[x] = out;
        }
    }
}

}  // namespace pv
