#pragma once

#include "foundation/Logging.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

// The product-independent instrument the host drives: one stereo output bus,
// MIDI in, no audio in. The host's threads call it; settings and the timer are
// message-thread only.
class PluginProcessor : public juce::AudioProcessor, public Logging, private juce::Timer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sample_rate, int max_block_size) override;
    void releaseResources() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& name) override;

    void getStateInformation(juce::MemoryBlock& dest) override;
    void setStateInformation(const void* data, int size) override;

    // The per-user settings file; reloaded every second so that changes another
    // instance wrote take effect here.
    juce::PropertiesFile settings;

protected:
    // Runs after each settings reload.
    virtual void on_timer() {}

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};

} // namespace vlmr
