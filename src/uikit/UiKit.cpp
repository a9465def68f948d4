#include "uikit/UiKit.h"

#include "foundation/LogFile.h"
#include "identifiers/StateIds.h"
#include "state/ParamRegistry.h"
#include "uikit/Layoutable.h"
#include "uikit/Syncable.h"

#include <algorithm>

namespace vlmr
{
namespace ui_kit_cpp
{
int mod_src_index_of(const juce::ValueTree& context)
{
    return static_cast<int>(context.getProperty(StateIds::MOD_SRC_INDEX, 0));
}

// "$" stands for the modulation source's index: written with two digits first ("03"), as most
// layout names are, and in plain decimal ("3") when no parameter has the two-digit name.
juce::String resolve_sync_name(const juce::String& sync_to, const juce::ValueTree& context,
                               const ParamRegistry& registry)
{
    if (! sync_to.containsChar('$'))
        return sync_to;
    const int index = mod_src_index_of(context);
    auto padded = sync_to.replace("$", (index < 10 ? "0" : "") + juce::String(index));
    if (registry.find_param(context, padded) != nullptr)
        return padded;
    return sync_to.replace("$", juce::String(index));
}
} // namespace ui_kit_cpp

UiKit::UiKit(juce::String kit_name) : name(std::move(kit_name)) {}

UiKit::~UiKit()
{
    _on_dtor.emit();
    unlink_all();
    // Nothing looked up while components die may reach one that is already gone.
    map.clear();
    rebuild.clear();
    kept.clear();
}

void UiKit::add(const juce::String& id, juce::Component* component, bool owned)
{
    jassert(component != nullptr);
    code_ids.addIfNotAlreadyThere(id);
    if (get(id) != nullptr && get(id) != component)
        log_static_error("uikit " + id + " registered twice");
    insert(id, component, owned);
}

void UiKit::insert(const juce::String& id, juce::Component* component, bool owned)
{
    jassert(Layoutable::of(component) != nullptr);
    if (get(id) == nullptr)
        map.set(id, component);
    if (owned && ! owns(component))
        kept.emplace_back(component);
    if (auto* mapped = Layoutable::of(get(id)))
        mapped->id = id;
    component->setName(id);
}

void UiKit::add_from_layout(const juce::String& id, std::unique_ptr<juce::Component> component, bool is_explicit)
{
    if (code_ids.contains(id) || kept_layout_ids.contains(id))
        return; // the existing component takes the line's place; the new one dies here
    auto* added = component.release();
    insert(id, added, false);
    if (! is_explicit)
    {
        rebuild.emplace_back(added);
        return;
    }
    kept.emplace_back(added);
    kept_layout_ids.addIfNotAlreadyThere(id);
}

void UiKit::clear_layout_components()
{
    for (auto& component : rebuild)
    {
        // By value rather than by name, so that no entry is left pointing at a dead component.
        map.removeValue(component.get());
        for (int child = component->getNumChildComponents(); --child >= 0;)
            component->removeChildComponent(child);
    }
    rebuild.clear();
}

bool UiKit::owns(const juce::Component* component) const
{
    return std::any_of(kept.begin(), kept.end(), [component](const auto& held) { return held.get() == component; });
}

juce::Component* UiKit::get(const juce::String& id) const
{
    return map.contains(id) ? map[id].getComponent() : nullptr;
}

juce::Component* UiKit::get_component(const juce::String& id) const
{
    auto* found = get(id);
    if (found == nullptr)
        report_failed_lookup(id);
    return found;
}

Layoutable* UiKit::get_layoutable(const juce::String& id) const
{
    return get_as<Layoutable>(id);
}

void UiKit::report_failed_lookup(const juce::String& id)
{
    log_static_error("uikit " + id + " failed");
}

void UiKit::bind_syncables(const juce::ValueTree& context, const ParamRegistry& registry)
{
    // Collected first: a bind notifies the widget's click listeners, and code they run may
    // register or destroy components, which the map must not see mid-walk.
    std::vector<juce::Component::SafePointer<juce::Component>> in_map_order;
    for (juce::HashMap<juce::String, juce::Component::SafePointer<juce::Component>>::Iterator entry(map); entry.next();)
        in_map_order.push_back(entry.getValue());

    for (auto& component : in_map_order)
    {
        auto* syncable = dynamic_cast<Syncable*>(component.getComponent());
        if (syncable == nullptr || syncable->sync_to.isEmpty())
            continue;
        if (auto param =
                registry.find_param(context, ui_kit_cpp::resolve_sync_name(syncable->sync_to, context, registry)))
            syncable->bind(std::move(param), registry.get_undo_manager());
    }
    _on_bound.emit();
}
} // namespace vlmr
