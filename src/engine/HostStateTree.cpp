#include "engine/HostStateTree.h"

#include "foundation/LockWithCounter.h"
#include "foundation/MessageThreadRelay.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{

namespace
{
const juce::Identifier id_property { "id" };
const juce::Identifier value_property { "value" };
} // namespace

HostStateTree::HostStateTree(juce::AudioProcessor& owner, VlmrUndoManager* undo_manager,
                             const juce::Identifier& root_type, ParameterLayout layout)
    : juce::AudioProcessorValueTreeState(owner, nullptr, root_type, std::move(layout)),
      history(undo_manager)
{
    if (history != nullptr)
        history->_on_flush.connect(*this, [this] { copy_values_to_tree_undoable(); });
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
        written = write_changed_values();
    }
    else
    {
        const LockWithCounter::ScopedLock guard(*state_lock);
        written = write_changed_values();
    }
    // Outside the state lock: the marks take it themselves.
    if (written)
        MessageThreadRelay::deliver_pending();
}

bool HostStateTree::write_changed_values()
{
    bool written = false;
    for (auto child : state)
    {
        // The framework's own per-parameter value, the one its copy would write.
        const auto* value = getRawParameterValue(child.getProperty(id_property).toString());
        if (value == nullptr || ! child.hasProperty(value_property))
            continue;
        const float current = value->load();
        if (static_cast<float>(child.getProperty(value_property)) != current)
        {
            child.setProperty(value_property, current, history);
            written = true;
        }
    }
    return written;
}

} // namespace vlmr
