#include "engine/HostStateTree.h"

#include "foundation/LockWithCounter.h"
#include "foundation/MessageThreadRelay.h"
#include "state/VlmrUndoManager.h"

#include <utility>

namespace vlmr
{

namespace
{
const juce::Identifier id_property { "id" };
const juce::Identifier value_property { "value" };

// One parameter value copied into its tree node. Undo and redo write the node and set the
// parameter, since the tree does not hand its values to the parameters; the first perform only
// writes the node, because the parameter may already have moved on. Consecutive writes of one
// node in a step merge into one.
class CopiedValueAction : public juce::UndoableAction
{
public:
    CopiedValueAction(juce::ValueTree node_, juce::RangedAudioParameter& parameter_, float before_, float after_,
                      bool performed_)
        : node(std::move(node_)),
          parameter(parameter_),
          before(before_),
          after(after_),
          performed(performed_)
    {}

    bool perform() override
    {
        write(after, std::exchange(performed, true));
        return true;
    }

    bool undo() override
    {
        write(before, true);
        return true;
    }

    int getSizeInUnits() override { return static_cast<int>(sizeof(*this)); }

    juce::UndoableAction* createCoalescedAction(juce::UndoableAction* next) override
    {
        if (auto* later = dynamic_cast<CopiedValueAction*>(next); later != nullptr && later->node == node)
            return new CopiedValueAction(node, parameter, before, later->after, true);
        return nullptr;
    }

private:
    void write(float value, bool to_parameter)
    {
        node.setProperty(value_property, value, nullptr);
        if (to_parameter)
            parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
    }

    juce::ValueTree node;
    juce::RangedAudioParameter& parameter;
    const float before;
    const float after;
    bool performed;
};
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

// Parameter values in this tree are copies, written here or by a save's copy. The framework would
// hand every written value back to its parameter, and when a host thread changed the parameter
// in the meantime, that would put the older value over the newer one and tell the host so.
void HostStateTree::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) {}

bool HostStateTree::write_changed_values()
{
    bool written = false;
    for (auto child : state)
    {
        auto* parameter = getParameter(child.getProperty(id_property).toString());
        if (parameter == nullptr || ! child.hasProperty(value_property))
            continue;
        // The value the framework's own copy would write.
        const float current = parameter->convertFrom0to1(parameter->getValue());
        const auto before = static_cast<float>(child.getProperty(value_property));
        if (before == current)
            continue;
        written = true;
        if (history != nullptr)
            history->perform(new CopiedValueAction(child, *parameter, before, current, false));
        else
            child.setProperty(value_property, current, nullptr);
    }
    return written;
}

} // namespace vlmr
