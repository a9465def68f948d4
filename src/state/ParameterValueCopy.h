#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

// Writes the current value of each host parameter into its PARAM node of `tree` (the live host
// parameter tree or a copy of it), where the two differ; true when anything was written.
// With a history, each written node is one undoable action whose undo and redo write the node and
// set the parameter as well: the live tree never hands its values back to the parameters, so a
// step that changed a parameter only undoes through such an action. Without a history the nodes
// are written plainly, which suits a copy and nothing else.
// Threads: the live tree only on the message thread (or a thread holding its lock) with the state
// lock held; a copy of the caller's own on any thread.
bool write_parameter_values(juce::AudioProcessorValueTreeState& host_state, juce::ValueTree& tree,
                            juce::UndoManager* history);

} // namespace vlmr
