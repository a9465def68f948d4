#include "uikit/SelectionGroup.h"

namespace vlmr
{
SelectionGroup::SelectionGroup(juce::String group_name) : name(std::move(group_name)) {}

SelectionGroup::~SelectionGroup()
{
    _on_dtor.emit();
    unlink_all();
}

std::shared_ptr<SelectionGroup> make_selection_group(const juce::String& name)
{
    return std::make_shared<SelectionGroup>(name);
}

Selectable* find_selectable_ancestor(juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* selectable = dynamic_cast<Selectable*>(c))
            return selectable;
    return nullptr;
}

void SelectionGroup::add(juce::Component& component)
{
    auto* member = dynamic_cast<Selectable*>(&component);
    jassert(member != nullptr); // only selectable components can join
    if (member == nullptr)
        return;

    component.addMouseListener(this, true);
    // Either side may go first; the survivor must stop the mouse events to the group.
    const juce::Component::SafePointer<juce::Component> watched_component(&component);
    member->_on_dtor.connect(*this, [this, watched_component] {
        if (auto* c = watched_component.getComponent())
            c->removeMouseListener(this);
    });
    _on_dtor.connect(*member, [this, watched_component] {
        if (auto* c = watched_component.getComponent())
            c->removeMouseListener(this);
    });

    member->_the_selected.share_with(_the_selected);
    member->_the_selected._on_change.connect(*member, [member](Selectable* now_selected) {
        const bool is_me = now_selected == member;
        if (is_me == member->selected)
            return;
        member->selected = is_me;
        member->selection_changed(is_me);
    });
}

void SelectionGroup::mouseDown(const juce::MouseEvent& e)
{
    if (auto* candidate = find_selectable_ancestor(e.eventComponent))
        select(*candidate);
}

void SelectionGroup::select(Selectable& candidate)
{
    if (_the_selected.get() == &candidate)
        return;
    clear_when_destroyed(candidate);
    _the_selected.set(&candidate);
}

// A member clears the shared value itself when it dies, but a nested Selectable
// that never joined does not share it: without this the group would keep
// pointing at it after its destruction.
void SelectionGroup::clear_when_destroyed(Selectable& candidate)
{
    if (watched.contains(&candidate))
        return;
    watched.add(&candidate);
    candidate._on_dtor.connect(*this, [this, dying = &candidate] {
        watched.removeFirstMatchingValue(dying);
        if (_the_selected.get() == dying)
            _the_selected.set(nullptr);
    });
}
} // namespace vlmr
