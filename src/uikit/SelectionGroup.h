#pragma once

#include "foundation/Property.h"
#include "foundation/Signal.h"
#include "uikit/Selectable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// A named set of components of which a mouse-down selects one. Listeners connect
// to _the_selected's change signal, which carries the new selection or none; they
// run before the members are told. The editor keeps its groups by name. Message
// thread only.
class SelectionGroup : public juce::MouseListener, public virtual Receiver
{
public:
    explicit SelectionGroup(juce::String group_name);
    ~SelectionGroup() override;

    // Makes component (a Selectable) a member: its mouse-downs, and those of its
    // nested children, select it; it shares the group's selected value.
    void add(juce::Component& component);

    // Selects the innermost Selectable at or above the clicked component, member
    // or not.
    void mouseDown(const juce::MouseEvent& e) override;

    const juce::String name;
    Signal<> _on_dtor { "SelectionGroup::_on_dtor" };
    SharedProperty<Selectable*> _the_selected { "SelectionGroup::_the_selected", nullptr };

private:
    void select(Selectable& candidate);
    void clear_when_destroyed(Selectable& candidate);

    // Selectables whose destruction clears this group's selection.
    juce::Array<Selectable*> watched;
};

std::shared_ptr<SelectionGroup> make_selection_group(const juce::String& name);

// The component itself when it is a Selectable, else its nearest Selectable
// ancestor, else null.
Selectable* find_selectable_ancestor(juce::Component* component);
} // namespace vlmr
