#pragma once

#include "host/PluginHost.h"
#include "support/StereoBuffers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr::test
{

// The block size of the tests that play the instance, a common host's.
constexpr int host_block = 256;

// A note-on at a sample of a run.
inline juce::MidiBuffer note_on(int position, int note = 60, int velocity = 127)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(velocity)), position);
    return midi;
}

// Middle C at a sample of a run, released 1000 samples later.
inline juce::MidiBuffer note(int position, int velocity = 127)
{
    auto midi = note_on(position, 60, velocity);
    midi.addEvent(juce::MidiMessage::noteOff(1, 60), position + 1000);
    return midi;
}

inline juce::AudioBuffer<float> play(juce::AudioPluginInstance& instance, int length, const juce::MidiBuffer& midi = {},
                                     int block_size = host_block)
{
    return PluginHost::play(instance, length, midi, block_size);
}

} // namespace vlmr::test
