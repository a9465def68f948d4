#include "state/VlmrUndoManager.h"

namespace vlmr
{

VlmrUndoManager::VlmrUndoManager(int log_channel, int maximum_units, int minimum_transactions)
    : juce::UndoManager(maximum_units, minimum_transactions),
      Logging(log_channel)
{
    addChangeListener(this);
}

VlmrUndoManager::~VlmrUndoManager()
{
    removeChangeListener(this);
}

void VlmrUndoManager::begin_transaction(const juce::String& name)
{
    if (_on_flush.emit())
        return; // a slot destroyed this manager
    beginNewTransaction(name);
    if (_on_new_transaction.emit(name))
        return; // a slot destroyed this manager
    log("New UNDO transaction: " + name);
}

void VlmrUndoManager::end_transaction()
{
    _on_flush.emit();
}

bool VlmrUndoManager::undo_step()
{
    // An action that left its step open may still have edits to write: they belong to that step
    // and are undone with it, instead of landing after the undo as a new step that drops the redo.
    if (_on_flush.emit())
        return false; // a slot destroyed this manager
    const LockWithCounter::ScopedLock guard(*state_lock);
    if (! canUndo())
        return false;
    log("undo: " + getUndoDescription());
    return undo();
}

bool VlmrUndoManager::redo_step()
{
    // Edits still waiting join the newest step first; a redo then finds its own step lost, as
    // after any new action.
    if (_on_flush.emit())
        return false; // a slot destroyed this manager
    const LockWithCounter::ScopedLock guard(*state_lock);
    if (! canRedo())
        return false;
    log("redo: " + getRedoDescription());
    return redo();
}

void VlmrUndoManager::set_state_lock(std::shared_ptr<LockWithCounter> lock)
{
    jassert(lock != nullptr);
    if (lock != nullptr)
        state_lock = std::move(lock);
}

void VlmrUndoManager::changeListenerCallback(juce::ChangeBroadcaster*)
{
    _on_action.emit();
}

} // namespace vlmr
