#include "engine/VoskProcessor.h"
#include "plugin/EditorFactory.h"

// The framework's entry point: one processor per plug-in instance, owned by the host wrapper.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vlmr::VoskProcessor(vlmr::create_editor);
}
