#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// The embedded sample "wn_short_aif": a short burst of white noise, the same on every build.
namespace vlmr::images
{
constexpr double noise_burst_rate_hz = 44100.0;
constexpr int noise_burst_bits = 16;

// Mono, noise_burst_rate_hz: white noise from a fixed seed under a 1.5 ms rise, an
// exponential decay and a 5 ms fade to silence, 0.35 s in all, peak below 0.7.
juce::AudioBuffer<float> make_noise_burst();

// Writes the buffer as a mono 16-bit AIFF file through JUCE's AIFF writer, replacing the
// file; true when it was written.
bool write_aiff(const juce::File& file, const juce::AudioBuffer<float>& samples);
} // namespace vlmr::images
