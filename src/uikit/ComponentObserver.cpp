/*
 * Re-emits the framework callbacks of one component, and of its nested children's mouse events,
 * through signals, and tracks hover and press in hovered and pressed. A press stores the button in
 * right_button, and the matching release uses it to choose the left or right release signal. Each
 * handler returns once the weak component pointer is null, and after any emit a slot could use to
 * delete the component, it checks before touching members.
 */
#include "uikit/ComponentObserver.h"

#include "foundation/SafeEmitter.h"

namespace vlmr
{
ComponentObserver::ComponentObserver(juce::Component* observed) : component(observed)
{
    // A null component registers nothing, so every handler below finds component null and returns.
    if (observed == nullptr)
        return;
    observed->addComponentListener(this);
    // Nested children's events count as the component's own.
    observed->addMouseListener(this, true);
}

ComponentObserver::~ComponentObserver()
{
    // The weak pointer is null once the component is gone, and then nothing is unregistered.
    if (auto* observed = component.getComponent())
    {
        observed->removeComponentListener(this);
        observed->removeMouseListener(this);
    }
}

void ComponentObserver::componentVisibilityChanged(juce::Component& changed)
{
    if (component == nullptr)
        return;
    _on_visibility_changed.emit(changed.isVisible());
}

void ComponentObserver::componentParentHierarchyChanged(juce::Component& changed)
{
    if (component == nullptr)
        return;
    _on_parent_changed.emit(changed.getParentComponent());
}

void ComponentObserver::componentEnablementChanged(juce::Component& changed)
{
    if (component == nullptr)
        return;
    _on_enablement_changed.emit(changed.isEnabled());
}

void ComponentObserver::mouseEnter(const juce::MouseEvent&)
{
    set_hovered(true);
}

void ComponentObserver::mouseExit(const juce::MouseEvent&)
{
    set_hovered(false);
}

void ComponentObserver::set_hovered(bool now_hovered)
{
    if (component == nullptr)
        return;
    // Local: a slot that deletes the component deletes this observer with it.
    const juce::Component::SafePointer<juce::Component> alive(component);
    hovered.set(now_hovered);
    // Checked before reading hovered again: if a slot deleted the component, this observer's
    // members are gone too.
    if (alive == nullptr)
        return;
    _on_hover_changed.emit(hovered.get());
}

void ComponentObserver::mouseDown(const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    SafeEmitter emitter(component.getComponent());
    emitter.emit(_on_mouse_down);
    // A stopped chain leaves right_button and pressed as they were.
    if (emitter.is_stopped())
        return;
    // The event's own modifiers: the button state at the time of this press.
    right_button = e.mods.isRightButtonDown();
    if (right_button)
        emitter.emit(_on_right_mouse_down);
    emitter.emit(mouse_down, e);
    // pressed is set only from false, so a second press during a held one does not set it again.
    if (emitter.is_stopped() || pressed.get())
        return;
    pressed.set(true);
}

void ComponentObserver::mouseUp(const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    SafeEmitter emitter(component.getComponent());
    emitter.emit(mouse_up, e);
    emitter.emit(_on_mouse_up);
    if (emitter.is_stopped())
        return;
    // Local: a slot that deletes the component deletes this observer with it.
    const juce::Component::SafePointer<juce::Component> alive(component);
    pressed.set(false);
    if (alive == nullptr)
        return;
    // Chooses by the button stored at the last mouseDown: a right press followed by this release
    // emits _on_right_mouse_up.
    emitter.emit(right_button ? _on_right_mouse_up : _on_left_mouse_up);
}

void ComponentObserver::mouseDrag(const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    SafeEmitter emitter(component.getComponent());
    emitter.emit(mouse_drag, e);
    emitter.emit(_on_mouse_drag);
}
} // namespace vlmr
