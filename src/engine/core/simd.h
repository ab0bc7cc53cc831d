// Four-float vectors for the engine's hot loops: SSE where the target has it, plain C++ everywhere else
// (ARM, or any build with TRACKWRIGHT_FORCE_SCALAR). Code is written once against simd::Float4 and the
// free functions below, found by argument-dependent lookup.
//
// Both paths give the same result bit for bit: every lane is one IEEE single-precision operation, and Min
// and Max keep SSE's operand order (Min(a, b) is a < b ? a : b, so a tie, signed zeros included, or a NaN
// gives b). The plain path is always compiled, so a test can hold the two side by side.
#pragma once

#if defined(__SSE__) && !defined(TRACKWRIGHT_FORCE_SCALAR)
#include <xmmintrin.h>
#define TW_SIMD_SSE 1
#else
#define TW_SIMD_SSE 0
#endif

namespace tw::simd {

namespace scalar {

struct Float4 {
    float lane[4];

    static Float4 Set(float x, float y, float z, float w) { return {{x, y, z, w}}; }
    static Float4 Splat(float v) { return {{v, v, v, v}}; }
    static Float4 Zero() { return Splat(0.0f); }
};

inline Float4 Add(Float4 a, Float4 b) {
    return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1], a.lane[2] + b.lane[2], a.lane[3] + b.lane[3]}};
}
inline Float4 Sub(Float4 a, Float4 b) {
    return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1], a.lane[2] - b.lane[2], a.lane[3] - b.lane[3]}};
}
inline Float4 Mul(Float4 a, Float4 b) {
    return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1], a.lane[2] * b.lane[2], a.lane[3] * b.lane[3]}};
}
inline Float4 Min(Float4 a, Float4 b) {
    Float4 r;
    for (int i = 0; i < 4; ++i) r.lane[i] = a.lane[i] < b.lane[i] ? a.lane[i] : b.lane[i];
    return r;
}
inline Float4 Max(Float4 a, Float4 b) {
    Float4 r;
    for (int i = 0; i < 4; ++i) r.lane[i] = a.lane[i] > b.lane[i] ? a.lane[i] : b.lane[i];
    return r;
}
// Lanes (a[i0], a[i1], b[i2], b[i3]), as SSE's shuffle of two vectors.
template <int i0, int i1, int i2, int i3>
Float4 Shuffle(Float4 a, Float4 b) {
    return {{a.lane[i0], a.lane[i1], b.lane[i2], b.lane[i3]}};
}
// Writes the four lanes to out[0..3].
inline void Store(float* out, Float4 v) {
    for (int i = 0; i < 4; ++i) out[i] = v.lane[i];
}

}  // namespace scalar

#if TW_SIMD_SSE
namespace sse {

struct Float4 {
    __m128 v;

    static Float4 Set(float x, float y, float z, float w) { return {_mm_setr_ps(x, y, z, w)}; }
    static Float4 Splat(float v) { return {_mm_set1_ps(v)}; }
    static Float4 Zero() { return {_mm_setzero_ps()}; }
};

inline Float4 Add(Float4 a, Float4 b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Float4 Sub(Float4 a, Float4 b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline Float4 Mul(Float4 a, Float4 b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Float4 Min(Float4 a, Float4 b) {
    return {_mm_min_ps(a.v, b.v)};
}
inline Float4 Max(Float4 a, Float4 b) {
    return {_mm_max_ps(a.v, b.v)};
}
template <int i0, int i1, int i2, int i3>
Float4 Shuffle(Float4 a, Float4 b) {
    return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(i3, i2, i1, i0))};
}
inline void Store(float* out, Float4 v) {
    _mm_storeu_ps(out, v.v);
}

}  // namespace sse
namespace native = sse;
#else
namespace native = scalar;
#endif

// The path this build runs.
using Float4 = native::Float4;

}  // namespace tw::simd
