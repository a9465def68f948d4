#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr::test
{

// Loads the built Brimvale.vst3 through JUCE's VST3 hosting, the way a DAW does.
class PluginHost
{
public:
    static juce::File bundle();

    // Every plug-in description the bundle announces.
    juce::OwnedArray<juce::PluginDescription> scan();

    // A fresh instance, prepared for the given sample rate and block size; null
    // (with a test failure) when the bundle cannot be loaded.
    std::unique_ptr<juce::AudioPluginInstance> load(double sample_rate = 48000.0, int block_size = 256);

    // Runs one block through the instance with the given MIDI and returns the output.
    static juce::AudioBuffer<float> process(juce::AudioPluginInstance& instance, int num_samples,
                                            juce::MidiBuffer midi = {});

    // Plays `length` samples in host blocks of `block_size`; the events are timed in the whole run.
    static juce::AudioBuffer<float> play(juce::AudioPluginInstance& instance, int length,
                                         const juce::MidiBuffer& midi = {}, int block_size = 256);

    // The instance's parameter of that name, or null with a test failure.
    static juce::AudioProcessorParameter* parameter_named(juce::AudioPluginInstance& instance,
                                                          const juce::String& name);

private:
    juce::VST3PluginFormat format;
};

} // namespace vlmr::test
