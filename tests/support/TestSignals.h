#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace vlmr::test
{

// Sounds the tests make for themselves, and the files they load as samples.

// count samples of a sine of hz at rate, from phase zero, at peak.
std::vector<float> sine(double hz, double rate, float peak, int count);

// A mono 16-bit WAV file at 48 kHz holding samples' first channel, written afresh into a folder
// made for it; a file that cannot be written fails the test.
juce::File write_mono_wav(const juce::File& file, const juce::AudioBuffer<float>& samples);

// A short sample as a producer loads one: a tenth of a second at 48 kHz of a sine at full scale.
juce::File write_short_sine_wav(const juce::File& file);

// A tenth of a second at 48 kHz of white noise, the same on every run.
juce::File write_noise_wav(const juce::File& file);

} // namespace vlmr::test
