#pragma once

#include "foundation/Logging.h"
#include "foundation/Signal.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace vlmr
{

// The instance's one undo history: the framework's manager plus named, logged
// transactions and a signal for every change of the history.
// Message thread only; the framework's manager has no lock of its own.
class VlmrUndoManager : public juce::UndoManager, public juce::ChangeListener, public Logging
{
public:
    VlmrUndoManager(int channel, int maximum_units, int minimum_transactions);
    ~VlmrUndoManager() override;

    // Actions performed from now on, up to the next call, undo as one step called `name`.
    // A call that no action follows leaves no empty step behind.
    void begin_transaction(juce::String name);
    // Pairs with begin_transaction for the reader; the group only ends at the next begin.
    void end_transaction();

    // The framework's change message (after actions, undo, redo, clearing), coalesced.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    Signal<> _on_action { "VlmrUndoManager::_on_action" };
    Signal<juce::String> _on_new_transaction { "VlmrUndoManager::_on_new_transaction" };

private:
    JUCE_DECLARE_NON_COPYABLE(VlmrUndoManager)
};

} // namespace vlmr
