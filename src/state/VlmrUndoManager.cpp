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

void VlmrUndoManager::changeListenerCallback(juce::ChangeBroadcaster*)
{
    _on_action.emit();
}

} // namespace vlmr
