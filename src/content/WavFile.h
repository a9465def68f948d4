#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Samples as mono WAV files of 32-bit floats, for packs. Stateless; callable on any thread.

// Rates a WAV header can carry and a player can make sense of; anything else (0, NaN, a
// corrupt patch's value) would give a file no one can play.
bool is_plausible_sample_rate(double sample_rate);

// Replaces the file with the samples, unchanged (no scaling, no clipping); the empty text on
// success, else "Can't save " + path. A failed write keeps the file that was there before.
juce::String write_wav_file(const juce::Array<float>& samples, const juce::File& file, double sample_rate);

} // namespace vlmr
