// The web build's sine, cosine and arc tangent give the desktop C library's floats, bit for bit: a chaotic
// level played in the browser then ends as it does on the desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/web/sin_cos.h"

namespace pv::web {
namespace {

uint32_t BitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The desktop library's sine and cosine use fused multiply-adds where the processor has them, and give
// a few other last bits where it has not; the web build follows the former.
bool SameAsFusedLibrary() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("fma");
#else
    return true;
#endif
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Each branch's edges: tiny arguments, the quarter-pi bound, the fast reduction's 120 bound, the arc
// tangent's interval bounds, the largest floats, both signs, infinities.
TEST(WebSinCos, MatchesTheCLibraryAtTheBranchEdges) {
    const float cases[] = {0.0f,       1e-30f,     0x1p-12f,   0x1.fffffep-13f, 0.4375f,    0.6875f,
                           0.785398f,  0.7853982f, 0.7853983f, 1.1875f,         1.5707964f, 2.4375f,
                           3.1415927f, 4.712389f,  6.2831855f, 119.99999f,      120.0f,     120.00001f,
                           1e4f,       33554432.f, 1e20f,      3.4028235e38f,   kInf};
    for (float c : cases)
        for (float x : {c, -c}) {
            if (SameAsFusedLibrary()) {
                EXPECT_EQ(BitsOf(SinF(x)), BitsOf(std::sin(x))) << "sin " << x;
                EXPECT_EQ(BitsOf(CosF(x)), BitsOf(std::cos(x))) << "cos " << x;
            }
            EXPECT_EQ(BitsOf(AtanF(x)), BitsOf(std::atan(x))) << "atan " << x;
            for (float d : {1.0f, -1.0f, 0.0f, -0.0f, 3.0f, -1e-20f, kInf, -kInf})
                EXPECT_EQ(BitsOf(Atan2F(x, d)), BitsOf(std::atan2(x, d))) << "atan2 " << x << ", " << d;
        }
    EXPECT_TRUE(std::isnan(SinF(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(Atan2F(1.0f, std::numeric_limits<float>::quiet_NaN())));
}

// Every 251st float (17 million of them, all exponents and signs), and as many pairs for the arc tangent of
// a quotient, half of them from the range of positions in a level.
TEST(WebSinCos, MatchesTheCLibraryAcrossAllFloats) {
    int diffs = 0;
    auto check = [&diffs](const char* what, float x, float got, float want) {
        if (BitsOf(got) != BitsOf(want) && ++diffs <= 10) ADD_FAILURE() << what << " " << x;
    };
    uint64_t state = 88172645463325252ULL;
    for (uint64_t u = 0; u < (1ULL << 32); u += 251) {
        float x = FromBits(static_cast<uint32_t>(u));
        if (std::isnan(x)) continue;
        if (SameAsFusedLibrary()) {
            check("sin", x, SinF(x), std::sin(x));
            check("cos", x, CosF(x), std::cos(x));
        }
        check("atan", x, AtanF(x), std::atan(x));
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        float y = (u & 256)
                      ? FromBits(static_cast<uint32_t>(state))
                      : static_cast<float>(static_cast<int32_t>(state & 0xffffff) - 0x800000) / 65536.0f;
        if (!std::isnan(y)) check("atan2 with x =", x, Atan2F(y, x), std::atan2(y, x));
    }
    EXPECT_EQ(diffs, 0);
}

}  // namespace
}  // namespace pv::web
