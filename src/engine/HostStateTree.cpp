#include "engine/HostStateTree.h"

#include "foundation/LockWithCounter.h"
#include "foundation/MessageThreadRelay.h"
#include "state/ParameterValueCopy.h"
#include "state/VlmrUndoManager.h"

#include <utility>

namespace vlmr
{

HostStateTree::HostStateTree(juce::AudioProcessor& owner, VlmrUndoManager& undo_manager,
                             const juce::Identifier& root_type, ParameterLayout layout)
    : juce::AudioProcessorValueTreeState(owner, nullptr, root_type, std::move(layout)),
      history(undo_manager)
{
    history._on_flush.connect(*this, [this] { copy_values_to_tree_undoable(); });
}

// Replaces the framework's periodic copy, which would go through its (absent) undo manager.
void HostStateTree::timerCallback()
{
    copy_values_to_tree_undoable();
}

void HostStateTree::copy_values_to_tree_undoable()
{
    jassert(juce::MessageManager::existsAndIsCurrentThread());
    bool written = false;
    if (state_lock == nullptr)
    {
        written = record_parameter_values(*this, history);
    }
    else
    {
        const LockWithCounter::ScopedLock guard(*state_lock);
        written = record_parameter_values(*this, history);
    }
    // Outside the state lock: the marks take it themselves.
    if (written)
        MessageThreadRelay::deliver_pending();
}

// Parameter values in this tree are copies, written here or by a state load. The framework would
// hand every written value back to its parameter, and when a host thread changed the parameter
// in the meantime, that would put the older value over the newer one and tell the host so.
void HostStateTree::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) {}

} // namespace vlmr
