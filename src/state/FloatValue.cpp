/*
 * Pairs a real value with its normalised form in one 64-bit atomic, so get_value01 converts
 * through the range only when the real value differs from the last one converted. Also installs
 * the default text conversions.
 */
#include "state/FloatValue.h"

#include <cstring>

namespace vlmr
{

namespace float_value_cpp
{
// No range in this system holds it, so the first get_value01 always converts.
constexpr float never_seen = -6666666.0f;

std::uint64_t pack(float real, float normalised)
{
    std::uint32_t real_bits = 0;
    std::uint32_t normalised_bits = 0;
    std::memcpy(&real_bits, &real, sizeof real);
    std::memcpy(&normalised_bits, &normalised, sizeof normalised);
    // The normalised value goes in the high 32 bits and the real value in the low 32 bits, so one
    // load yields a matching pair.
    return (std::uint64_t { normalised_bits } << 32) | real_bits;
}

float unpack_real(std::uint64_t packed)
{
    const auto bits = static_cast<std::uint32_t>(packed);
    float real = 0.0f;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}

float unpack_normalised(std::uint64_t packed)
{
    const auto bits = static_cast<std::uint32_t>(packed >> 32);
    float normalised = 0.0f;
    std::memcpy(&normalised, &bits, sizeof normalised);
    return normalised;
}
} // namespace float_value_cpp

FloatValue::FloatValue() : cache(float_value_cpp::pack(float_value_cpp::never_seen, float_value_cpp::never_seen))
{
    set_text_decimals(2);
}

float FloatValue::get_value01() const
{
    using namespace float_value_cpp;
    const float real = get_value();
    const auto cached = cache.load();
    // A NaN never compares equal, so a NaN value is converted on every call.
    if (unpack_real(cached) == real)
        return unpack_normalised(cached);

    const float normalised = get_range().convertTo0to1(real);
    // Two threads may both convert and store; each stored pair is consistent, and the later store
    // simply wins.
    cache.store(pack(real, normalised));
    return normalised;
}

void FloatValue::set_text_decimals(int decimals)
{
    value_to_text = [decimals](float value) { return juce::String(value, decimals); };
    // Text that does not parse as a number gives 0.
    text_to_value = [](const juce::String& text) { return static_cast<float>(text.getDoubleValue()); };
}

} // namespace vlmr
