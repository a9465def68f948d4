/*
 * Checks the bundle as a host sees it. The scan must report exactly one description with the
 * expected name, maker, version, instrument flag and a layout of no inputs and two outputs. A
 * loaded instance must report the same channels, accept MIDI and produce only finite samples while
 * a note plays and decays.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vlmr::test
{
namespace plugin_load_tests_cpp
{

TEST(PluginLoad, BundleAnnouncesOneStereoInstrumentTakingMidi)
{
    PluginHost host;
    auto found = host.scan();
    ASSERT_EQ(found.size(), 1);
    const auto& description = *found[0];
    EXPECT_EQ(description.name, "Brimvale");
    EXPECT_EQ(description.manufacturerName, "Velmora");
    EXPECT_EQ(description.version, "1.3");
    EXPECT_TRUE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 0);
    EXPECT_EQ(description.numOutputChannels, 2);
    EXPECT_TRUE(description.category.contains("Instrument"));
}

TEST(PluginLoad, PreparedInstanceProcessesFiniteBlocks)
{
    PluginHost host;
    auto instance = host.load(48000.0, 256);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ(instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE(instance->acceptsMidi());

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8)127), 0);
    // The note is sent only in the first block; the other 19 of 256 samples each, about 107 ms at
    // 48 kHz, check its decay.
    for (int block = 0; block < 20; ++block)
    {
        const auto out = PluginHost::process(*instance, 256, block == 0 ? midi : juce::MidiBuffer {});
        for (int channel = 0; channel < out.getNumChannels(); ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(out.getSample(channel, i)));
    }
    // Resources are released before the instance is destroyed at the end of the scope.
    instance->releaseResources();
}

} // namespace plugin_load_tests_cpp
} // namespace vlmr::test
