#include "plugin/EditorFactory.h"

#include "editor/VoskUi.h"
#include "engine/VoskProcessor.h"

namespace vlmr
{
juce::AudioProcessorEditor* create_editor(VoskProcessor& processor)
{
    return new VoskUi(processor);
}
} // namespace vlmr
