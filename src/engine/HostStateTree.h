#pragma once

#include "foundation/Receiver.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

class LockWithCounter;
class VlmrUndoManager;

// The host parameter tree. The framework's own tree records every parameter change in the undo
// history when it copies the parameter values into the tree, and a host that saves its project
// on a worker thread would then write the undo history (which has no lock) off the message
// thread. This tree therefore has no undo manager of its own: its values are written only on the
// message thread and only through the undo history, by its periodic copy and by a state load,
// while a save writes the current values into its own copy of the tree. The tree's values follow
// the parameters and are never handed back to them; undo and redo set the parameters themselves.
// The copy also runs whenever an undo step opens or closes and before an undo or a redo, so that
// an edit always lands in the step that was open when it was made, with the unsaved-changes mark
// it causes.
// Threads: built and destroyed on the message thread; the periodic copy runs there under the
// state lock.
class HostStateTree : public juce::AudioProcessorValueTreeState, public Receiver
{
public:
    HostStateTree(juce::AudioProcessor& processor, VlmrUndoManager& undo_manager, const juce::Identifier& root_type,
                  ParameterLayout layout);

    // The lock that host-thread saves hold; set once the model has made it.
    void set_state_lock(LockWithCounter* lock) noexcept { state_lock = lock; }

    // Copies the changed parameter values into the tree, records each change in the undo
    // history, and delivers at once the marks that the writes post to the message thread (the
    // state's unsaved flag among them). Message thread.
    void copy_values_to_tree_undoable();

private:
    void timerCallback() override;
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& property) override;

    VlmrUndoManager& history;
    LockWithCounter* state_lock = nullptr;
};

} // namespace vlmr
