#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The factory content that ships with the product, made from the product's own code so that
// it always loads into the version it was built with.
namespace vlmr::factory
{
// Samples of the INIT kick's three layers, mono at the given rate, peak 1.0: a short click on
// the start of the body (TRANSIENT), a sine falling in pitch (BODY) and a low decaying sine
// (TAIL), all on one pitch trajectory, so that the crossfades neither beat nor cancel.
juce::AudioBuffer<float> make_transient(double rate);
juce::AudioBuffer<float> make_body(double rate);
juce::AudioBuffer<float> make_tail(double rate);

// Builds one instance with default parameters, the mod strip's MAIN_ADSR and curve sources with
// their routings and the three synthesised layers, and saves it as "INIT" into the folder
// through the plug-in's own patch writer. The samples pass through `work_folder`. Runs on the
// message thread; true when the file was written.
bool write_init_patch(const juce::File& patch_folder, const juce::File& work_folder);
} // namespace vlmr::factory
