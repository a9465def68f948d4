#pragma once

#include "foundation/Signal.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace vlmr
{

// A named value with a change signal and a trigger signal; held only through the
// SharedProperty handles that share it. Message thread only.
template <typename T>
class Property : public virtual Receiver
{
public:
    Property(juce::String property_name, T initial_value)
        : name(std::move(property_name)),
          value(std::move(initial_value))
    {
        update_debug_names();
    }

    void update_debug_names()
    {
        _on_change.set_debug_name(name.isEmpty() ? juce::String() : "Property " + name + ": _on_change");
        _on_change_trigger.set_debug_name(name.isEmpty() ? juce::String()
                                                         : "Property " + name + ": _on_change_trigger");
    }

    Signal<T> _on_change { "Property::_on_change" };
    Signal<> _on_change_trigger { "Property::_on_change_trigger" };
    juce::String name;
    T value;
};

// An owner's handle on a Property<T>. Handles joined with share_with use one
// Property, so a set through any of them is announced on the signals of all.
// Message thread only.
template <typename T>
class SharedProperty : public Receiver
{
public:
    SharedProperty(const juce::String& property_name, const T& initial_value)
        : name(property_name),
          property(std::make_shared<Property<T>>(property_name, initial_value))
    {
        connect_forwarding();
        update_debug_name();
    }

    ~SharedProperty() override
    {
        // Our forwarding slots must leave the Property's signals before the
        // Property can go with our reference.
        unlink_all();
    }

    const T& get() const noexcept { return property->value; }

    // Equal values are silent. A NaN float never equals, so it is stored again.
    void set(const T& new_value)
    {
        auto& shared = *property;
        if (new_value == shared.value)
            return;
        shared.value = new_value;
        // True means the Property died with its last handle inside a slot; the
        // trigger then has nobody left to tell.
        if (shared._on_change.emit(shared.value))
            return;
        shared._on_change_trigger.emit();
    }

    // Makes this handle use other's Property. Whoever listened to this handle must
    // connect again: its own signals lose every connection.
    void share_with(SharedProperty& other)
    {
        property = other.property;
        _on_change.unlink_all();
        _on_change_trigger.unlink_all();
        unlink_all();
        connect_forwarding();
        name = other.name;
    }

    void update_debug_name()
    {
        _on_change.set_debug_name(name.isEmpty() ? juce::String() : "SharedProperty " + name + "::_on_change");
    }

    const juce::String& get_name() const noexcept { return name; }

    Signal<T> _on_change { "SharedProperty::_on_change" };
    Signal<> _on_change_trigger { "Property::_on_change_trigger" };

private:
    void connect_forwarding()
    {
        property->_on_change.connect(*this, [this](T new_value) { _on_change.emit(new_value); });
        property->_on_change_trigger.connect(*this, [this] { _on_change_trigger.emit(); });
    }

    juce::String name;
    std::shared_ptr<Property<T>> property;
};

} // namespace vlmr
