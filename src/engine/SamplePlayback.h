#pragma once

#include "foundation/ValueHelpers.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vlmr
{

// One wave part's samples, ready for interpolated reading. Immutable once built:
// a wave part publishes it copy-on-write and the renderer reads it on the message
// thread; nobody changes it afterwards, so it needs no lock.
class SamplePlayback
{
public:
    static constexpr double empty_rate = 44100.0;
    // Rates a sample can plausibly have; anything else marks the data as corrupt.
    static constexpr double min_rate = 1000.0;
    static constexpr double max_rate = 1536000.0;
    // Stored samples are peak-normalised to 1; far larger values mean corrupt data.
    static constexpr float max_magnitude = 1.0e6f;
    static constexpr int guard_zeros = 4; // keeps a four-point read at `length` inside

    // The empty playback: no samples, reads as silence. It carries the guard
    // zeros too, so a read at position 0 stays inside the array.
    SamplePlayback()
    {
        samples.ensureStorageAllocated(1000);
        samples.insertMultiple(0, 0.0f, guard_zeros);
    }

    // From a state's "wave_data" value: raw little-endian 32-bit floats.
    SamplePlayback(const juce::var& wave_data, double data_rate) : SamplePlayback()
    {
        if (wave_data.isBinaryData())
            adopt(var_to_array(wave_data), data_rate);
    }

    SamplePlayback(const float* data, int count, double data_rate) : SamplePlayback()
    {
        if (data != nullptr && count > 0)
            adopt(juce::Array<float>(data, count), data_rate);
    }

    double get_rate() const noexcept { return rate; }
    int get_length() const noexcept { return length; }
    // `length` samples followed by the guard zeros.
    const float* get_samples() const noexcept { return samples.begin(); }

private:
    // A wrong rate or a non-finite or absurd value would put NaN or infinities
    // into the kick: such data is treated as the empty sample.
    void adopt(juce::Array<float> floats, double data_rate)
    {
        if (! (data_rate >= min_rate && data_rate <= max_rate))
            return;
        for (float x : floats)
            if (! (std::abs(x) <= max_magnitude))
                return;
        length = floats.size();
        rate = data_rate;
        samples = std::move(floats);
        for (int i = 0; i < guard_zeros; ++i)
            samples.add(0.0f);
    }

    double rate = empty_rate;
    juce::Array<float> samples;
    int length = 0;
};

// Catmull-Rom read through samples i+1 and i+2 (i = floor(x)): the read runs one
// sample ahead of the position. Silence outside 0..length, NaN included.
inline float interpolate_cubic(const float* samples, double x, int length) noexcept
{
    if (! (x >= 0.0 && x <= static_cast<double>(length)))
        return 0.0f;
    const int i = static_cast<int>(x);
    const double f = x - i;
    const float p0 = samples[i];
    const float p1 = samples[i + 1];
    const float p2 = samples[i + 2];
    const float p3 = samples[i + 3];
    const float c1 = 0.5f * (p2 - p0);
    const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c3 = 1.5f * (p1 - p2) + 0.5f * (p3 - p0);
    return static_cast<float>(((c3 * f + c2) * f + c1) * f + p1);
}

} // namespace vlmr
