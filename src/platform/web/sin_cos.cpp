// Single-precision sine, cosine and arc tangent with the results of the desktop's C library.
//
// The physics turns every body's angle into a sine and a cosine each step and back with an arc tangent, and
// a level's bees are chaotic enough that a last-bit difference grows into another outcome. The browser's C
// library computes these functions other ways than the desktop's, so the web build brings its own, with the
// desktop library's methods and constants:
//   sine and cosine: a double-precision polynomial after a reduction by multiples of pi/2, with the fused
//     multiply-adds the desktop library uses on processors that have them (every float gives the same
//     result there; tests/web compares a sample of them);
//   arc tangent: the classic single-precision reduction to one of four intervals and an odd polynomial of
//     eleven terms (the browser's library keeps five).
// Plain float and double arithmetic rounds in WebAssembly exactly as on the desktop, and std::fma is exact
// in both.
#include "platform/web/sin_cos.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pv::web {

namespace {

struct Coefficients {
    double sign[4];    // sign of the sine's argument in each quadrant
    double quadrants;  // 2/pi, scaled by 2^24 so that the quadrant lands in the top byte
    double halfPi;
    double c0, c1, c2, c3, c4;  // cosine: c0 + c1 x^2 + ... + c4 x^8
    double s1, s2, s3;          // sine: x + s1 x^3 + s2 x^5 + s3 x^7
};

// The second entry has the cosine negated, for the quadrants where it is.
constexpr Coefficients kTable[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};

// 4/pi in 192 bits, each entry 8 bits further on, so that any 96-bit window is three aligned words.
constexpr uint32_t kFourOverPi[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The exponent and top mantissa bits of |x|: compares magnitudes with a few integer operations.
uint32_t Top12(float x) {
    return (Bits(x) >> 20) & 0x7ff;
}

// |x| < 120: x minus the nearest multiple of pi/2, and that multiple's quadrant.
double ReduceSmall(double x, const Coefficients& c, int& quadrant) {
    double r = x * c.quadrants;
    int n = (static_cast<int32_t>(r) + 0x800000) >> 24;
    quadrant = n;
    return std::fma(-static_cast<double>(n), c.halfPi, x);
}

// Larger |x| (given as its bits; the sign is ignored): the same with 4/pi to 96 bits in integers.
double ReduceLarge(uint32_t bits, int& quadrant) {
    const uint32_t* window = &kFourOverPi[(bits >> 26) & 15];
    int shift = (bits >> 23) & 7;
    uint32_t m = ((bits & 0xffffff) | 0x800000) << shift;
    uint64_t lo = m * window[0];
    uint64_t mid = static_cast<uint64_t>(m) * window[4];
    uint64_t hi = static_cast<uint64_t>(m) * window[8];
    uint64_t fixed = ((hi >> 32) | (lo << 32)) + mid;
    uint64_t n = (fixed + (1ULL << 61)) >> 62;
    fixed -= n << 62;
    quadrant = static_cast<int>(n);
    return static_cast<double>(static_cast<int64_t>(fixed)) * 0x1.921FB54442D18p-62;
}

// The sine polynomial of x for an even quadrant, the cosine polynomial for an odd one.
float Polynomial(double x, double x2, const Coefficients& c, int quadrant) {
    if ((quadrant & 1) == 0) {
        double x3 = x * x2;
        double s1 = std::fma(x2, c.s3, c.s2);
        double x7 = x3 * x2;
        double s = std::fma(x3, c.s1, x);
        return static_cast<float>(std::fma(x7, s1, s));
    }
    double x4 = x2 * x2;
    double c2 = std::fma(x2, c.c4, c.c3);
    double c1 = std::fma(x2, c.c1, c.c0);
    double x6 = x4 * x2;
    double cc = std::fma(x4, c.c2, c1);
    return static_cast<float>(std::fma(x6, c2, cc));
}

constexpr float kQuarterPi = 0x1.921FB6p-1f;

}  // namespace

float SinF(float y) {
    double x = y;
    int n = 0;
    if (Top12(y) < Top12(kQuarterPi)) {
        if (Top12(y) < Top12(0x1p-12f)) return y;
        return Polynomial(x, x * x, kTable[0], 0);
    }
    int signs = 0;  // quadrant of the signs: n, or for a large negative y (reduced as |y|) one more
    if (Top12(y) < Top12(120.0f)) {
        x = ReduceSmall(x, kTable[0], n);
        signs = n;
    } else if (Top12(y) < Top12(INFINITY)) {
        x = ReduceLarge(Bits(y), n);
        signs = n + static_cast<int>(Bits(y) >> 31);
    } else {
        return (y - y) / (y - y);  // NaN for infinities and NaNs
    }
    const Coefficients& c = kTable[(signs & 2) ? 1 : 0];
    return Polynomial(x * c.sign[signs & 3], x * x, c, n);
}

float CosF(float y) {
    double x = y;
    int n = 0;
    if (Top12(y) < Top12(kQuarterPi)) {
        if (Top12(y) < Top12(0x1p-12f)) return 1.0f;
        return Polynomial(x, x * x, kTable[0], 1);
    }
    if (Top12(y) < Top12(120.0f))
        x = ReduceSmall(x, kTable[0], n);
    else if (Top12(y) < Top12(INFINITY))
        x = ReduceLarge(Bits(y), n);  // cos(-y) = cos(y)
    else
        return (y - y) / (y - y);
    const Coefficients& c = kTable[(n & 2) ? 1 : 0];
    return Polynomial(x * c.sign[n & 3], x * x, c, n ^ 1);
}

namespace {

constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAtanPoly[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                               9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                               4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};

int32_t SignedBits(float f) {
    return static_cast<int32_t>(Bits(f));
}

}  // namespace

float AtanF(float x) {
    int32_t hx = SignedBits(x);
    int32_t ix = hx & 0x7fffffff;
    if (ix >= 0x4c000000) {  // |x| >= 2^25, or not a number
        if (ix > 0x7f800000) return x + x;
        return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
    }
    int id;
    if (ix < 0x3ee00000) {              // |x| < 0.4375
        if (ix < 0x31000000) return x;  // |x| < 2^-29
        id = -1;
    } else {
        x = std::fabs(x);
        if (ix < 0x3f980000) {  // |x| < 1.1875
            if (ix < 0x3f300000) {
                id = 0;
                x = (2.0f * x - 1.0f) / (2.0f + x);
            } else {
                id = 1;
                x = (x - 1.0f) / (x + 1.0f);
            }
        } else if (ix < 0x401c0000) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5f) / (1.0f + 1.5f * x);
        } else {
            id = 3;
            x = -1.0f / x;
        }
    }
    const float* a = kAtanPoly;
    float z = x * x;
    float w = z * z;
    // The odd and the even terms of the series, summed apart.
    float s1 = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
    float s2 = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
    if (id < 0) return x - x * (s1 + s2);
    z = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return hx < 0 ? -z : z;
}

float Atan2F(float y, float x) {
    constexpr float kTiny = 1.0e-30f;
    constexpr float kQuarterPiF = 7.8539818525e-01f;
    constexpr float kHalfPiF = 1.5707963705e+00f;
    constexpr float kPiF = 3.1415927410e+00f;
    constexpr float kPiLo = -8.7422776573e-08f;
    int32_t hx = SignedBits(x), hy = SignedBits(y);
    int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;  // a NaN
    if (hx == 0x3f800000) return AtanF(y);                 // x = 1
    int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);           // 2 * sign(x) + sign(y)
    if (iy == 0) {
        if (m < 2) return y;
        return m == 2 ? kPiF + kTiny : -kPiF - kTiny;
    }
    if (ix == 0) return hy < 0 ? -kHalfPiF - kTiny : kHalfPiF + kTiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            switch (m) {
                case 0:
                    return kQuarterPiF + kTiny;
                case 1:
                    return -kQuarterPiF - kTiny;
                case 2:
                    return 3.0f * kQuarterPiF + kTiny;
                default:
                    return -3.0f * kQuarterPiF - kTiny;
            }
        }
        switch (m) {
            case 0:
                return 0.0f;
            case 1:
                return -0.0f;
            case 2:
                return kPiF + kTiny;
            default:
                return -kPiF - kTiny;
        }
    }
    if (iy == 0x7f800000) return hy < 0 ? -kHalfPiF - kTiny : kHalfPiF + kTiny;
    int k = (iy - ix) >> 23;
    float z;
    if (k > 60)
        z = kHalfPiF + 0.5f * kPiLo;  // |y/x| > 2^60
    else if (hx < 0 && k < -60)
        z = 0.0f;  // |y/x| < 2^-60 with x < 0
    else
        z = AtanF(std::fabs(y / x));
    switch (m) {
        case 0:
            return z;
        case 1:
            return -z;
        case 2:
            return kPiF - (z - kPiLo);
        default:
            return (z - kPiLo) - kPiF;
    }
}

}  // namespace pv::web

#if defined(__EMSCRIPTEN__)
// In place of the C library's own, for the game and for the libraries linked into it (the physics).
extern "C" {
float sinf(float x) {
    return pv::web::SinF(x);
}
float cosf(float x) {
    return pv::web::CosF(x);
}
void sincosf(float x, float* s, float* c) {
    *s = pv::web::SinF(x);
    *c = pv::web::CosF(x);
}
float atanf(float x) {
    return pv::web::AtanF(x);
}
float atan2f(float y, float x) {
    return pv::web::Atan2F(y, x);
}
}
#endif
