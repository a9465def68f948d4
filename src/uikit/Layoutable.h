#pragma once

#include "foundation/Receiver.h"
#include "foundation/Signal.h"
#include "uikit/ComponentObserver.h"
#include "uikit/FramePainter.h"
#include "uikit/LayoutParams.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vlmr
{

// The children of parent as they are now, each watched: a layout pass walks this
// copy, so a child that adds, removes or deletes components while it is being
// placed neither disturbs the walk nor leaves it holding a dead pointer.
std::vector<juce::Component::SafePointer<juce::Component>> snapshot_children(const juce::Component& parent);

// What every widget and layout carries beside its framework component: an id in
// its kit, the geometry its parent layout reads, a tooltip, a frame, an observer
// of its mouse and visibility events, and named attributes through which the
// layout definition configures it. A class derives from juce::Component (or a
// subclass) first and from Layoutable after it, so the component is alive for
// the whole life of its Layoutable, and registers its own attributes in its
// constructor. Message thread only.
class Layoutable : public virtual Receiver
{
public:
    // own_component is the object itself as its framework component, never null. A pointer,
    // because the object given by reference would match the deleted copy constructor as well.
    explicit Layoutable(juce::Component* own_component, const LayoutParams& initial_params = {});
    ~Layoutable() override;

    // Called by the layout reader after a quoted attribute was set and after each
    // line, so that a widget can apply what changed.
    virtual void apply_attributes() {}
    // Moves child (which must be a Layoutable) under this component. With add,
    // the child goes on top and is shown, except that a child placed before keeps
    // the visibility it had, so a rebuild never shows what code has hidden.
    virtual void add_child(juce::Component& child, bool add = true);
    // Lays this component out, then every Layoutable child, depth first.
    virtual void update_layout();
    virtual void set_tooltip(const juce::String& text);
    virtual juce::String get_tooltip();

    // Registering a name again rebinds it to the new member.
    void add_float_attribute(const juce::String& name, float& member);
    void add_string_attribute(const juce::String& name, juce::String& member);
    // Null when no attribute of that name is registered.
    float* find_float_attribute(const juce::String& name) const;
    juce::String* find_string_attribute(const juce::String& name) const;

    // Gives component the cell minus its margins when it is a Layoutable, else
    // the whole cell.
    static void set_bounds_with_margins(juce::Component& component, juce::Rectangle<int> cell);
    // The Layoutable part of a component, or null.
    static Layoutable* of(juce::Component* component);

    // Draws the frame over component's local area; called from paint after the
    // background.
    void paint_frame(juce::Graphics& g, const juce::Component& component);

    juce::Component& get_component() const noexcept { return component; }
    ComponentObserver& get_observer() noexcept { return observer; }
    bool is_placed() const noexcept { return placed; }

    // Set by the kit that registers the component; empty until then.
    juce::String id;
    // The id of the layout that placed this component last.
    juce::String parent_id;
    LayoutParams params;
    juce::String tooltip;
    FramePainter frame;
    // Kept for layout texts that set it; nothing draws with it.
    float gray_out_alpha = 0.6f;

    // Emitted first thing in the destructor, while the component is whole.
    Signal<> _on_dtor { "Layoutable::_on_dtor" };

private:
    void register_common_attributes();

    juce::Component& component;
    ComponentObserver observer;
    bool placed = false;

    static constexpr int attribute_slots = 101;
    juce::HashMap<juce::String, float*> float_attributes { attribute_slots };
    juce::HashMap<juce::String, juce::String*> string_attributes { attribute_slots };

    JUCE_DECLARE_NON_COPYABLE(Layoutable)
};
} // namespace vlmr
