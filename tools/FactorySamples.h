#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

// The sounds that ship with the product, synthesised here from a few formulas: the INIT kick's
// three layers and the factory sample folders that the wave parts' menus offer.
namespace vlmr::factory
{

// Samples of the INIT kick's three layers, mono at the given rate, peak 1.0: a short click on
// the start of the body (TRANSIENT), a sine falling in pitch (BODY) and a low decaying sine
// (TAIL), all on one pitch trajectory, so that the crossfades neither beat nor cancel.
juce::AudioBuffer<float> make_transient(double rate);
juce::AudioBuffer<float> make_body(double rate);
juce::AudioBuffer<float> make_tail(double rate);

// One factory sample: the folder under "Samples" it lives in (named after the wave part it is
// made for), its name without extension, its length and its wave as a function of time (in
// seconds) and of a noise source that starts from the same seed on every render.
struct FactorySample
{
    const char* folder;
    const char* name;
    double seconds;
    std::function<double(double, juce::Random&)> wave;
};

// Every factory sample, folder by folder.
std::vector<FactorySample> factory_samples();

// The sample at the rate: mono, peak 1.0, and faded out over its last 5 ms, so that a sample
// cut short never ends in a click.
juce::AudioBuffer<float> render_sample(const FactorySample& sample, double rate);

} // namespace vlmr::factory
