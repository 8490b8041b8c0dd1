// Single-precision sine, cosine and arc tangent that give the desktop C library's results (sin_cos.cpp).
// The web build uses them in place of its C library's sinf, cosf, sincosf, atanf and atan2f.
#pragma once

namespace pv::web {

float SinF(float x);
float CosF(float x);
float AtanF(float x);
float Atan2F(float y, float x);

}  // namespace pv::web
