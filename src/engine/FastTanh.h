#pragma once

namespace vlmr
{

// Rational (Padé 7/6) tanh for the ladder's saturation. Beyond +-3.647 the
// rational form would pass 1, so the result is pinned to +-1 there.
inline float fast_tanh(float x) noexcept
{
    if (x > 3.647f)
        return 1.0f;
    if (x < -3.647f)
        return -1.0f;
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x * (x4 + 105.0f * x2 + 945.0f) / (15.0f * x4 + 420.0f * x2 + 945.0f);
}

} // namespace vlmr
