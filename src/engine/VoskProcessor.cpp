#include "engine/VoskProcessor.h"

#include "identifiers/ProductInfo.h"
#include "state/HostParameterLayout.h"

namespace vlmr
{

VoskProcessor::VoskProcessor()
    : host_state(std::make_unique<juce::AudioProcessorValueTreeState>(
          *this, nullptr, juce::Identifier(ProductInfo::PLUGIN_ID), create_host_parameter_layout(*this)))
{
}

bool VoskProcessor::supportsMPE() const { return false; }

juce::String VoskProcessor::value_to_string(const juce::String&, float) const { return {}; }

juce::AudioProcessorValueTreeState& VoskProcessor::get_host_state() { return *host_state; }

} // namespace vlmr

// The framework's entry point: one processor per plug-in instance, owned by the host wrapper.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vlmr::VoskProcessor();
}
