#pragma once

#include "foundation/Property.h"
#include "foundation/Signal.h"

namespace vlmr
{
// A component that a selection group can select. Once added to a group it shares
// the group's selected value; selection_changed tells it when it becomes or stops
// being the selection. Derive from the component class first, then from this.
// Message thread only.
class Selectable : public virtual Receiver
{
public:
    Selectable() = default;
    // Clears the selection first when this is selected, so that neither the group
    // nor its listeners are left pointing at a dead member.
    ~Selectable() override;

    virtual void selection_changed(bool /*now_selected*/) {}

    SharedProperty<Selectable*> _the_selected { "SelectionGroup::_the_selected", nullptr };
    // Whether this was the selection at the last change.
    bool selected = false;
    Signal<> _on_dtor { "Selectable::_on_dtor" };
};
} // namespace vlmr
