#pragma once

#include "foundation/Receiver.h"
#include "foundation/Signal.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vlmr
{
class Layoutable;
class ParamRegistry;
class VlmrUndoManager;

// The registry of one editor's or dialog's components by id: code registers what it makes
// itself, the layout reader what it builds from the layout text, and code then finds them by id
// to wire them. The kit owns what it is given to own, knows which components survive a rebuild
// of its layout, and runs the binding pass that ties every Syncable widget to the parameter its
// "sync_to" attribute names. Message thread only.
class UiKit : public virtual Receiver
{
public:
    // name selects the kit's section of the layout definition.
    explicit UiKit(juce::String name);
    ~UiKit() override;

    const juce::String& get_name() const noexcept { return name; }

    // Registration by code. With owned, the kit destroys the component with itself. An id the
    // kit already maps keeps its component; the new one is then reported, left unmapped and, when
    // owned, still kept until the kit goes, so that it is not leaked.
    void add(const juce::String& id, juce::Component* component, bool owned);
    // Registration by the layout reader, which hands over the component. An id registered by
    // code or named explicitly by an earlier layout line keeps its component and the new one is
    // destroyed. Explicit ids survive rebuilds; generated ones are made anew by every build.
    void add_from_layout(const juce::String& id, std::unique_ptr<juce::Component> component, bool is_explicit);
    // Destroys what the last build made and did not keep; called by the reader before a build.
    void clear_layout_components();

    // Null for an unknown id or a component that has been destroyed meanwhile.
    juce::Component* get(const juce::String& id) const;
    // As get, and an unknown id is logged as "uikit <id> failed".
    juce::Component* get_component(const juce::String& id) const;
    // The component under id as a T; an unknown id or another type is logged as "uikit <id> failed".
    template <class T>
    T* get_as(const juce::String& id) const
    {
        auto* found = dynamic_cast<T*>(get(id));
        if (found == nullptr)
            report_failed_lookup(id);
        return found;
    }
    Layoutable* get_layoutable(const juce::String& id) const;

    // Binds every Syncable with a "sync_to" name to the parameter of that name, in the map's
    // order, then emits _on_bound. A "$" in a name stands for the context's MOD_SRC_INDEX, tried
    // zero-padded to two digits first, then plain. Names the registry does not know leave their
    // widget unbound, silently. Edits join the registry's undo history.
    void bind_syncables(const juce::ValueTree& context, const ParamRegistry& registry);

    // Set by the layout definition; the editor shell sizes its window with it.
    float aspect_ratio = 1.0f;

    // Emitted first thing in the destructor; the layout reader forgets the kit on it.
    Signal<> _on_dtor { "UiKit_on_dtor" };
    Signal<> _on_before_build { "UiKit::_on_before_build" };
    Signal<> _on_built { "UiKit::_on_built" };
    Signal<> _on_bound { "UiKit::_on_bound" };

private:
    void insert(const juce::String& id, juce::Component* component, bool owned);
    // A component registered twice with ownership must not get two owners.
    bool owns(const juce::Component* component) const;
    static void report_failed_lookup(const juce::String& id);

    const juce::String name;
    // Iterated by the binding pass, whose order is that of the framework's String-hashed map:
    // 101 slots, doubled past 1.5 entries a slot, newest entry first within a slot, slots in
    // order. Safe pointers, because components registered by code without ownership may die
    // before the kit.
    static constexpr int initial_slots = 101;
    juce::HashMap<juce::String, juce::Component::SafePointer<juce::Component>> map { initial_slots };
    std::vector<std::shared_ptr<juce::Component>> kept;
    std::vector<std::shared_ptr<juce::Component>> rebuild;
    juce::StringArray code_ids;
    juce::StringArray kept_layout_ids;

    JUCE_DECLARE_NON_COPYABLE(UiKit)
};
} // namespace vlmr
