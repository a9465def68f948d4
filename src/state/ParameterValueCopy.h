#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

// Writes the current value of each host parameter into its PARAM node of the live host parameter
// tree, where the two differ, each written node as one undoable action in `history` whose undo and
// redo write the node and set the parameter as well: the live tree never hands its values back to
// the parameters, so a step that changed a parameter only undoes through such an action. True when
// anything was written. Threads: the message thread (or a thread holding its lock), with the state
// lock held.
bool record_parameter_values(juce::AudioProcessorValueTreeState& host_state, juce::UndoManager& history);

// Writes the current value of each host parameter into its PARAM node of `copy`, a copy of the
// host parameter tree that is the caller's own, where the two differ; plainly, outside any history.
// Any thread.
void write_parameter_values_into_copy(const juce::AudioProcessorValueTreeState& host_state, juce::ValueTree& copy);

} // namespace vlmr
