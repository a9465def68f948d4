#pragma once

#include "engine/PluginProcessor.h"
#include "state/Value2StringAccessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr
{

// The product processor: the product parts on top of the generic instrument.
// host_state is built once in the constructor on the message thread; the framework
// guards its own parameter values (atomics) for the host's threads.
class VoskProcessor : public PluginProcessor, public Value2StringAccessor
{
public:
    VoskProcessor();

    bool supportsMPE() const override;

    // No parameter has a text of its own yet: every value shows as its number.
    juce::String value_to_string(const juce::String& id, float value) const override;

    juce::AudioProcessorValueTreeState& get_host_state();

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState> host_state;
};

} // namespace vlmr
