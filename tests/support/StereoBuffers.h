#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace vlmr::test
{

// Comparisons of the stereo output of an instance, channels 0 and 1.

// The louder channel's peak over n samples from start.
inline float peak(const juce::AudioBuffer<float>& buffer, int start, int n)
{
    return juce::jmax(buffer.getMagnitude(0, start, n), buffer.getMagnitude(1, start, n));
}

// The largest difference between n samples of a from a_start and those of b from b_start.
inline float max_difference(const juce::AudioBuffer<float>& a, int a_start, const juce::AudioBuffer<float>& b,
                            int b_start, int n)
{
    float worst = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < n; ++i)
            worst = juce::jmax(worst, std::abs(a.getSample(channel, a_start + i) - b.getSample(channel, b_start + i)));
    return worst;
}

// Whether n samples of a from a_start equal those of b from b_start to the bit.
inline bool same_samples(const juce::AudioBuffer<float>& a, int a_start, const juce::AudioBuffer<float>& b, int b_start,
                         int n)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < n; ++i)
            if (a.getSample(channel, a_start + i) != b.getSample(channel, b_start + i))
                return false;
    return true;
}

} // namespace vlmr::test
