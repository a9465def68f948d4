#include "engine/VoskProcessor.h"

namespace vlmr
{

bool VoskProcessor::supportsMPE() const { return false; }

} // namespace vlmr

// The framework's entry point: one processor per plug-in instance, owned by the host wrapper.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vlmr::VoskProcessor();
}
