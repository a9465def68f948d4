#pragma once

#include <emmintrin.h>

#include <cstdint>

// Four-lane vector types over SSE2, the instruction set the plug-in is built
// for. Plain values: any thread, no state.
namespace vlmr
{

// Four 32-bit signed lanes.
struct Int4
{
    __m128i v = _mm_setzero_si128();

    Int4() = default;
    explicit Int4(__m128i value) noexcept : v(value) {}
    Int4(std::int32_t l0, std::int32_t l1, std::int32_t l2, std::int32_t l3) noexcept
        : v(_mm_setr_epi32(l0, l1, l2, l3))
    {}

    std::int32_t get(int lane) const noexcept
    {
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return lanes[lane & 3];
    }

    void set(int lane, std::int32_t value) noexcept
    {
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        lanes[lane & 3] = value;
        v = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }

    bool operator==(const Int4& other) const noexcept
    {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(v, other.v)) == 0xFFFF;
    }
};

// Four single-precision lanes. Comparisons yield lane masks: all bits set where
// the comparison holds, for iff().
struct Float4
{
    __m128 v = _mm_setzero_ps();

    Float4() = default;
    explicit Float4(__m128 value) noexcept : v(value) {}
    explicit Float4(float all_lanes) noexcept : v(_mm_set1_ps(all_lanes)) {}
    Float4(float l0, float l1, float l2, float l3) noexcept : v(_mm_setr_ps(l0, l1, l2, l3)) {}

    float get(int lane) const noexcept
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return lanes[lane & 3];
    }
};

inline Float4 operator+(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_add_ps(a.v, b.v) };
}
inline Float4 operator-(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_sub_ps(a.v, b.v) };
}
inline Float4 operator*(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_mul_ps(a.v, b.v) };
}
inline Float4 operator/(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_div_ps(a.v, b.v) };
}
inline Float4 operator-(Float4 a) noexcept
{
    return Float4 { _mm_xor_ps(a.v, _mm_set1_ps(-0.0f)) };
}

inline Float4 operator==(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmpeq_ps(a.v, b.v) };
}
inline Float4 operator!=(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmpneq_ps(a.v, b.v) };
}
inline Float4 operator>(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmpgt_ps(a.v, b.v) };
}
inline Float4 operator<(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmplt_ps(a.v, b.v) };
}
inline Float4 operator>=(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmpge_ps(a.v, b.v) };
}
inline Float4 operator<=(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_cmple_ps(a.v, b.v) };
}

// value where the mask is set, 0 elsewhere.
inline Float4 iff(Float4 mask, Float4 value) noexcept
{
    return Float4 { _mm_and_ps(mask.v, value.v) };
}

inline Float4 sqrt(Float4 a) noexcept
{
    return Float4 { _mm_sqrt_ps(a.v) };
}
inline Float4 max(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_max_ps(a.v, b.v) };
}
inline Float4 min(Float4 a, Float4 b) noexcept
{
    return Float4 { _mm_min_ps(a.v, b.v) };
}
inline Float4 abs(Float4 a) noexcept
{
    return Float4 { _mm_andnot_ps(_mm_set1_ps(-0.0f), a.v) };
}
inline Float4 limit(Float4 lowest, Float4 highest, Float4 value) noexcept
{
    return min(max(value, lowest), highest);
}

// Toward zero; exact for magnitudes below 2^31.
inline Float4 trunc(Float4 a) noexcept
{
    return Float4 { _mm_cvtepi32_ps(_mm_cvttps_epi32(a.v)) };
}
// To the nearest integer (ties to even), the processor's default rounding.
inline Int4 to_int(Float4 a) noexcept
{
    return Int4 { _mm_cvtps_epi32(a.v) };
}

// True when the mask is set in every lane.
inline bool all_lanes(Float4 mask) noexcept
{
    return _mm_movemask_ps(mask.v) == 0xF;
}
inline bool all_equal(Float4 a, Float4 b) noexcept
{
    return all_lanes(a == b);
}

} // namespace vlmr
