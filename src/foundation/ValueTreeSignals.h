#pragma once

#include "foundation/Signal.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vlmr
{

// Re-emits the change callbacks of one tree and all its descendants as signals,
// so that owners connect member functions and are disconnected automatically when
// they go. Callbacks arrive on the thread that changes the tree: the message thread.
class ValueTreeSignals : private juce::ValueTree::Listener
{
public:
    explicit ValueTreeSignals(juce::ValueTree tree_to_watch);
    ~ValueTreeSignals() override;

    ValueTreeSignals(const ValueTreeSignals&) = delete;
    ValueTreeSignals& operator=(const ValueTreeSignals&) = delete;

private:
    // The handle this object listens on; its type decides the own-type signal.
    juce::ValueTree tree;

public:
    Signal<juce::ValueTree&, const juce::Identifier&> _on_property_changed;
    // Only for changed trees whose type is the watched tree's type.
    Signal<juce::ValueTree&, const juce::Identifier&> _on_own_type_property_changed;
    Signal<juce::ValueTree&, juce::ValueTree&> _on_child_added;
    Signal<juce::ValueTree&, juce::ValueTree&, int> _on_child_removed;
    Signal<juce::ValueTree&, int, int> _on_child_order_changed;
    Signal<juce::ValueTree&> _on_parent_changed;
    Signal<juce::ValueTree&> _on_redirected;

private:
    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int old_index, int new_index) override;
    void valueTreeParentChanged(juce::ValueTree& changed) override;
    void valueTreeRedirected(juce::ValueTree& redirected) override;
};

} // namespace vlmr
