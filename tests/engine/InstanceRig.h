#pragma once

#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/VoskSynth.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr::test
{

// One plug-in instance driven the way a host drives it: prepared, then fed blocks.
struct InstanceRig
{
    static constexpr double default_rate = 48000.0;
    static constexpr int block_size = 256;

    // A positive rate prepares the instance and waits until the kick for that rate is rendered.
    explicit InstanceRig(double rate = default_rate)
    {
        if (rate > 0.0)
            prepare(rate);
    }

    VoskModel& model() { return processor->get_vosk_model(); }

    void prepare(double rate)
    {
        processor->setRateAndBufferSizeDetails(rate, block_size);
        processor->prepareToPlay(rate, block_size);
        EXPECT_TRUE(pump_until([this] { return ! model().get_synth()->is_kick_dirty() && kick_length() > 0; }));
    }

    int kick_length()
    {
        const auto kick = model().get_synth()->get_latest_kick();
        return kick != nullptr ? kick->samples->size() : 0;
    }

    // Runs `num_samples` through the processor in host blocks of `block` samples; the events of
    // `midi` are placed at their positions in the whole run.
    juce::AudioBuffer<float> play(int num_samples, const juce::MidiBuffer& midi = {}, int block = block_size)
    {
        juce::AudioBuffer<float> out(2, num_samples);
        juce::AudioBuffer<float> host_block(2, block);
        for (int start = 0; start < num_samples; start += block)
        {
            const int n = juce::jmin(block, num_samples - start);
            host_block.setSize(2, n, false, false, true);
            juce::MidiBuffer block_midi;
            block_midi.addEvents(midi, start, n, -start);
            processor->processBlock(host_block, block_midi);
            for (int channel = 0; channel < 2; ++channel)
                out.copyFrom(channel, start, host_block, channel, 0, n);
        }
        return out;
    }

    static juce::MidiBuffer note(int position, int velocity = 127, int length = 1000)
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(velocity)), position);
        midi.addEvent(juce::MidiMessage::noteOff(1, 60), position + length);
        return midi;
    }

    std::unique_ptr<VoskProcessor> processor = std::make_unique<VoskProcessor>();
};

} // namespace vlmr::test
