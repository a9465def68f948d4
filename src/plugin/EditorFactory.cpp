#include "plugin/EditorFactory.h"

#include "editor/LayoutOnlyUi.h"
#include "engine/VoskProcessor.h"

namespace vlmr
{
juce::AudioProcessorEditor* create_editor(VoskProcessor& processor)
{
    return new LayoutOnlyUi(processor);
}
} // namespace vlmr
