#pragma once

#include "state/HostParameter.h"
#include "state/HostParameterLayout.h"
#include "state/ParamDefRegistry.h"
#include "state/VlmrUndoManager.h"
#include "support/BareProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr::test
{

// A processor that only owns the real host parameter tree, built from the real layout
// with an undo manager, as the model builds it.
class ParameterOnlyProcessor : public BareProcessor, private Value2StringAccessor
{
public:
    explicit ParameterOnlyProcessor(VlmrUndoManager& undo_manager)
        : host_state(*this, &undo_manager, "Brimvale_Plugin", create_host_parameter_layout(*this))
    {}

    juce::AudioParameterFloat& parameter(const juce::String& id)
    {
        auto* found = dynamic_cast<juce::AudioParameterFloat*>(host_state.getParameter(id));
        jassert(found != nullptr);
        return *found;
    }

    // The value the parameter tree has written into its own tree (its timer does that).
    float stored_value(const juce::String& id)
    {
        return static_cast<float>(host_state.state.getChildWithProperty("id", id).getProperty("value", -1.0));
    }

    juce::AudioProcessorValueTreeState host_state;

private:
    juce::String value_to_string(const juce::String&, float) const override { return {}; }
};

// One instance's undo manager, host parameter tree and a binding factory, in the
// model's order of destruction: bindings go before the parameter tree.
struct HostParameterRig
{
    std::unique_ptr<HostParameter> bind(const juce::String& id)
    {
        const auto definition = get_param_def(id);
        return std::make_unique<HostParameter>(processor.parameter(id), definition.decimals, definition.automatable);
    }

    VlmrUndoManager undo_manager { -1, 30000, 500 };
    ParameterOnlyProcessor processor { undo_manager };
};

} // namespace vlmr::test
