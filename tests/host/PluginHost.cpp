/*
 * Implements the test host on JUCE's VST3 format. load scans the bundle at its build-time path,
 * creates an instance from the first description and prepares it. play splits a timed MIDI run
 * into host blocks and calls process for each block. Failures are reported through ADD_FAILURE and
 * come back as null, so callers must check the result.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

namespace vlmr::test
{

juce::File PluginHost::bundle()
{
    return juce::File { BRIMVALE_VST3_PATH };
}

juce::OwnedArray<juce::PluginDescription> PluginHost::scan()
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, bundle().getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load(double sample_rate, int block_size)
{
    auto found = scan();
    if (found.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundle().getFullPathName();
        return {};
    }

    juce::String error;
    // Only the first description is used, whatever the scan returns beyond it.
    auto instance = format.createInstanceFromDescription(*found[0], sample_rate, block_size, error);
    if (instance == nullptr)
    {
        ADD_FAILURE() << "cannot create the plug-in: " << error;
        return {};
    }

    instance->setRateAndBufferSizeDetails(sample_rate, block_size);
    // block_size is the largest block the instance is prepared for, so later play or process calls
    // must not pass more samples than this.
    instance->prepareToPlay(sample_rate, block_size);
    return instance;
}

juce::AudioBuffer<float> PluginHost::process(juce::AudioPluginInstance& instance, int num_samples,
                                             juce::MidiBuffer midi)
{
    // At least two channels are made because play copies channels 0 and 1; the clear makes the
    // buffer start silent before processBlock writes into it.
    juce::AudioBuffer<float> buffer(juce::jmax(2, instance.getTotalNumOutputChannels()), num_samples);
    buffer.clear();
    instance.processBlock(buffer, midi);
    return buffer;
}

juce::AudioBuffer<float> PluginHost::play(juce::AudioPluginInstance& instance, int length, const juce::MidiBuffer& midi,
                                          int block_size)
{
    juce::AudioBuffer<float> out(2, length);
    // A run of 1000 samples in blocks of 256 is rendered as 256, 256, 256 and 232.
    for (int start = 0; start < length; start += block_size)
    {
        const int n = juce::jmin(block_size, length - start);
        juce::MidiBuffer block_midi;
        // Takes the events in [start, start + n) and shifts them by -start, so an event at 260
        // lands on sample 4 of the block that starts at 256.
        block_midi.addEvents(midi, start, n, -start);
        const auto rendered = process(instance, n, block_midi);
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom(channel, start, rendered, channel, 0, n);
    }
    return out;
}

juce::AudioProcessorParameter* PluginHost::parameter_named(juce::AudioPluginInstance& instance,
                                                           const juce::String& name)
{
    // Names are compared exactly after being cut to 100 characters, and the first match wins.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

} // namespace vlmr::test
