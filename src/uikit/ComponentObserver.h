#pragma once

#include "foundation/Property.h"
#include "foundation/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// Turns the framework callbacks of one component into signals, so that code
// reacts to clicks, hovers, visibility and re-parenting of a widget without
// subclassing it. Mouse events of nested children count as the component's own.
// A slot may delete the component: the rest of that event's chain is then
// skipped. Message thread only.
class ComponentObserver : public juce::ComponentListener, public juce::MouseListener
{
public:
    // component may be null (the observer then stays silent); otherwise it must
    // outlive the observer, which its owning Layoutable guarantees.
    explicit ComponentObserver(juce::Component* component);
    ~ComponentObserver() override;

    Signal<bool> _on_visibility_changed { "ComponentObserver::_on_visibility_changed" };
    // Carries whether the component is enabled.
    Signal<bool> _on_enablement_changed { "ComponentObserver::_on_enablement_changed" };
    Signal<bool> _on_hover_changed;
    Signal<> _on_mouse_down { "ComponentObserver::_on_mouse_down" };
    Signal<> _on_mouse_up { "ComponentObserver::_on_mouse_up" };
    Signal<> _on_left_mouse_up { "ComponentObserver::_on_left_mouse_up" };
    Signal<> _on_mouse_drag { "ComponentObserver::_on_mouse_drag" };
    Signal<> _on_right_mouse_down { "ComponentObserver::_on_right_mouse_down" };
    Signal<> _on_right_mouse_up { "ComponentObserver::_on_right_mouse_down" };
    Signal<const juce::MouseEvent&> mouse_down { "ComponentObserver::mouse_down" };
    Signal<const juce::MouseEvent&> mouse_up { "ComponentObserver::mouse_up" };
    Signal<const juce::MouseEvent&> mouse_drag { "ComponentObserver::mouse_drag" };
    Signal<juce::Component*> _on_parent_changed { "ComponentObserver::_on_parent_changed" };

    SharedProperty<bool> hovered { {}, false };
    SharedProperty<bool> pressed { {}, false };

    // Whether the right button was held at the last mouse-down.
    bool is_right_button() const noexcept { return right_button; }

    void componentVisibilityChanged(juce::Component& component) override;
    void componentParentHierarchyChanged(juce::Component& component) override;
    void componentEnablementChanged(juce::Component& component) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    void set_hovered(bool now_hovered);

    // Weak: the observer must not touch a component that a slot has deleted.
    juce::Component::SafePointer<juce::Component> component;
    bool right_button = false;
};
} // namespace vlmr
