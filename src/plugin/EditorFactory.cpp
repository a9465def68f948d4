#include "plugin/EditorFactory.h"

#include "engine/VoskProcessor.h"

namespace vlmr
{

// The product editor comes later; until then the host shows the parameters.
juce::AudioProcessorEditor* create_editor(VoskProcessor& processor)
{
    return new juce::GenericAudioProcessorEditor(processor);
}

} // namespace vlmr
