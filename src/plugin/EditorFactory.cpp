/*
 * Builds the plug-in's editor over an engine surface made from the processor; the returned pointer
 * goes to the caller.
 */
#include "plugin/EditorFactory.h"

#include "editor/VoskUi.h"
#include "engine/EngineSurface.h"

namespace vlmr
{
juce::AudioProcessorEditor* create_editor(VoskProcessor& processor)
{
    return new VoskUi(EngineSurface(processor));
}
} // namespace vlmr
