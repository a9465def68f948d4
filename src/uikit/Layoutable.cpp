/*
 * Implements the part shared by widgets and layouts: the constructor binds the common attribute
 * names to fields so the layout reader can write them by name, add_child reparents a component and
 * records this object's id on it, and update_layout re-lays out a subtree depth first over a
 * snapshot of children. Attributes are stored as raw pointers to members of this object, so a
 * pointer returned by find_float_attribute or find_string_attribute stays valid only while the
 * object lives.
 */
#include "uikit/Layoutable.h"

namespace vlmr
{
std::vector<juce::Component::SafePointer<juce::Component>> snapshot_children(const juce::Component& parent)
{
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    children.reserve(static_cast<size_t>(parent.getNumChildComponents()));
    for (auto* child : parent.getChildren())
        children.emplace_back(child);
    return children;
}

// The common attributes are registered before the derived constructor runs, so a derived class
// registering the same name afterwards rebinds it; its constructor may likewise replace the
// component name set here.
Layoutable::Layoutable(juce::Component* own_component, const LayoutParams& initial_params)
    : params(initial_params),
      component(*own_component),
      observer(own_component)
{
    register_common_attributes();
    component.setName("layoutable");
}

Layoutable::~Layoutable()
{
    _on_dtor.emit();
    // Slots of ours must not run while the component part is being torn down
    // below us; the Receiver base would drop them only after that.
    unlink_all();
}

// "frame_clr" and "frame_back_clr" bind the name strings of their colours, so writing them makes
// the next lookup resolve the new colour.
void Layoutable::register_common_attributes()
{
    add_float_attribute("W", params.W);
    add_float_attribute("H", params.H);
    add_float_attribute("L", params.L);
    add_float_attribute("R", params.R);
    add_float_attribute("T", params.T);
    add_float_attribute("B", params.B);
    add_float_attribute("V", params.V);
    add_float_attribute("S", params.S);
    add_float_attribute("A", params.A);
    add_float_attribute("X", params.X);
    add_float_attribute("Y", params.Y);
    add_string_attribute("tooltip", tooltip);
    add_string_attribute("frame_type", frame.frame_type);
    add_string_attribute("frame_clr", frame.frame_clr.name);
    add_float_attribute("header_h", frame.header_h);
    add_float_attribute("header_alpha", frame.header_alpha);
    add_string_attribute("frame_back_clr", frame.frame_back_clr.name);
    add_float_attribute("frame_thick", frame.frame_thick);
    add_float_attribute("gray_out_alpha", gray_out_alpha);
    add_float_attribute("round_corners", frame.round_corners);
    add_float_attribute("with_header", frame.with_header);
}

// A child that is not a Layoutable trips the assertion in debug builds and is ignored otherwise.
void Layoutable::add_child(juce::Component& child, bool add)
{
    auto* child_layoutable = of(&child);
    jassert(child_layoutable != nullptr);
    if (child_layoutable == nullptr)
        return;

    // Visibility is read before the child is removed, since addAndMakeVisible shows it; a first
    // placement shows the child, later ones restore what it had. With add false the child is only
    // detached, yet it is still recorded as placed under this id.
    const bool was_visible = child.isVisible();
    if (auto* old_parent = child.getParentComponent())
        old_parent->removeChildComponent(&child);
    if (add)
    {
        component.addAndMakeVisible(child);
        if (child_layoutable->placed)
            child.setVisible(was_visible);
    }
    child_layoutable->parent_id = id;
    child_layoutable->placed = true;
}

void Layoutable::update_layout()
{
    // resized is called directly rather than through setBounds, so the pass runs even when no size
    // changed; only Layoutable children recurse, other children are sized by this component's
    // resized alone.
    component.resized();
    for (auto& child : snapshot_children(component))
        if (auto* child_layoutable = of(child.getComponent()))
            child_layoutable->update_layout();
}

void Layoutable::set_tooltip(const juce::String& text)
{
    tooltip = text;
}

juce::String Layoutable::get_tooltip()
{
    return tooltip;
}

void Layoutable::add_float_attribute(const juce::String& name, float& member)
{
    // HashMap::set replaces the value of an existing key, which is how a name is rebound.
    float_attributes.set(name, &member);
}

void Layoutable::add_string_attribute(const juce::String& name, juce::String& member)
{
    string_attributes.set(name, &member);
}

float* Layoutable::find_float_attribute(const juce::String& name) const
{
    // HashMap's operator[] returns a default-constructed value, a null pointer, for a missing key.
    return float_attributes[name];
}

juce::String* Layoutable::find_string_attribute(const juce::String& name) const
{
    return string_attributes[name];
}

void Layoutable::set_bounds_with_margins(juce::Component& child, juce::Rectangle<int> cell)
{
    if (auto* child_layoutable = of(&child))
        child.setBounds(apply_margins(child_layoutable->params, cell));
    else
        child.setBounds(cell);
}

Layoutable* Layoutable::of(juce::Component* candidate)
{
    // The cast crosses from the component base to the Layoutable base of the same object, and
    // yields null for null or for a component that is not a Layoutable.
    return dynamic_cast<Layoutable*>(candidate);
}

void Layoutable::paint_frame(juce::Graphics& g, const juce::Component& painted)
{
    frame.paint(g, painted.getLocalBounds().toFloat());
}
} // namespace vlmr
