#pragma once

#include "foundation/LockWithCounter.h"
#include "foundation/Logging.h"
#include "foundation/Signal.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace vlmr
{

// The instance's one undo history: the framework's manager plus named, logged
// transactions and a signal for every change of the history.
// Message thread only; the framework's manager has no lock of its own. undo_step and redo_step
// hold the state lock, so that a host saving on its own thread never copies a half-undone state.
class VlmrUndoManager : public juce::UndoManager, public juce::ChangeListener, public Logging
{
public:
    VlmrUndoManager(int channel, int maximum_units, int minimum_transactions);
    ~VlmrUndoManager() override;

    // Actions performed from now on, up to the next call, undo as one step called `name`.
    // A call that no action follows leaves no empty step behind. Edits still waiting to be
    // written (see _on_flush) are written first, into the step they belong to.
    void begin_transaction(const juce::String& name);
    // Writes the edits still waiting, so that they join the open step; the step itself only
    // ends at the next begin.
    void end_transaction();

    // Undoes or redoes the newest step under the state lock and logs its name; false when there
    // is none. Edits still waiting are written first, as at the opening of a step.
    bool undo_step();
    bool redo_step();
    // The lock that state saving and loading take; set by the owner of the state.
    void set_state_lock(std::shared_ptr<LockWithCounter> lock);

    // The framework's change message (after actions, undo, redo, clearing), coalesced.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    Signal<> _on_action { "VlmrUndoManager::_on_action" };
    Signal<juce::String> _on_new_transaction { "VlmrUndoManager::_on_new_transaction" };
    // Emitted whenever a step opens or closes, and before an undo or a redo: whoever writes edits
    // into the history later than they were made (the host parameter tree's periodic copy) writes
    // them now, so that an edit lands in the step that was open when it was made, whatever the
    // copy's timing.
    Signal<> _on_flush { "VlmrUndoManager::_on_flush" };

private:
    // A lock of its own until the owner of the state shares the state's.
    std::shared_ptr<LockWithCounter> state_lock = std::make_shared<LockWithCounter>();

    JUCE_DECLARE_NON_COPYABLE(VlmrUndoManager)
};

} // namespace vlmr
