/*
 * Forwards each listener callback of the watched tree to the matching signal; property changes
 * also pass a type filter.
 */
#include "foundation/ValueTreeSignals.h"

namespace vlmr
{

ValueTreeSignals::ValueTreeSignals(juce::ValueTree tree_to_watch) : tree(std::move(tree_to_watch))
{
    // The listener is added for the object's whole life and removed in the destructor, so no
    // callback reaches a destroyed object.
    tree.addListener(this);
}

ValueTreeSignals::~ValueTreeSignals()
{
    tree.removeListener(this);
}

void ValueTreeSignals::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property)
{
    // True means a slot destroyed this object: `tree` is gone with it.
    if (_on_property_changed.emit(changed, property))
        return;
    // Types are compared, not identity, so a descendant of the same type as the watched tree also
    // fires the own-type signal.
    if (changed.getType() == tree.getType())
        _on_own_type_property_changed.emit(changed, property);
}

void ValueTreeSignals::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    _on_child_added.emit(parent, child);
}

void ValueTreeSignals::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    _on_child_removed.emit(parent, child, index);
}

void ValueTreeSignals::valueTreeChildOrderChanged(juce::ValueTree& parent, int old_index, int new_index)
{
    _on_child_order_changed.emit(parent, old_index, new_index);
}

void ValueTreeSignals::valueTreeParentChanged(juce::ValueTree& changed)
{
    _on_parent_changed.emit(changed);
}

void ValueTreeSignals::valueTreeRedirected(juce::ValueTree& redirected)
{
    _on_redirected.emit(redirected);
}

} // namespace vlmr
