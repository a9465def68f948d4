/*
 * Keeps a copy-on-write map from key to PluginParam in a SharedSlot. The constructor fills it with
 * one entry per host definition, bound to the host parameter of the same id. Tree callbacks then
 * add and remove entries for DYN_PARAM nodes, keyed by object_id; each change copies the newest
 * map, edits the copy and publishes it. On the audio thread, tick_block and tick_voice count
 * samples down and refresh the modulation offsets of every entry once per control interval. The
 * free functions find, add and match DYN_PARAM children against a template tree.
 */
#include "state/ParamRegistry.h"

#include "identifiers/StateIds.h"
#include "state/HostParameter.h"
#include "state/ParamDefRegistry.h"

namespace vlmr
{

namespace param_registry_cpp
{
bool is_dyn_param(const juce::ValueTree& node)
{
    return node.hasType(StateIds::DYN_PARAM);
}

juce::String type_id_of(const juce::ValueTree& node)
{
    return node.getProperty(StateIds::type_id, juce::String()).toString();
}

// The node is visited before its children, so an added or removed subtree reaches every DYN_PARAM
// inside it, not only its top node.
template <typename Visit>
void visit_pre_order(const juce::ValueTree& node, Visit& visit)
{
    visit(node);
    for (const auto& child : node)
        visit_pre_order(child, visit);
}
} // namespace param_registry_cpp

ParamRegistry::ParamRegistry(juce::AudioProcessorValueTreeState& host_state, VlmrUndoManager* undo_manager_,
                             int num_voices_)
    : undo_manager(undo_manager_),
      num_voices(juce::jmax(0, num_voices_)),
      voice_countdowns(static_cast<size_t>(num_voices), -1)
{
    // Nobody reads the registry yet, so the host entries go out as one map.
    auto host_entries = std::make_shared<KeyMap>();
    for (const auto& def : get_param_def_registry().all())
    {
        if (! def.is_host)
            continue;
        // getParameter yields null for an unknown id, and the cast yields null for a parameter
        // that is not a float.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(host_state.getParameter(def.id));
        jassert(parameter != nullptr); // the host layout makes one float parameter per host definition
        if (parameter != nullptr)
            (*host_entries)[def.id] = std::make_shared<PluginParam>(*parameter, def.decimals, num_voices);
    }
    params.store_and_adopt(std::move(host_entries));
}

ParamRegistry::~ParamRegistry()
{
    // Published maps may stay in the release pool after this registry, and then after the
    // instance's parameter tree: their host parameters must stop listening to it while it exists.
    for (const auto& entry : *params.get_latest())
        if (auto* host_parameter = dynamic_cast<HostParameter*>(entry.second->value.get()))
            host_parameter->unbind();
}

void ParamRegistry::on_child_added(juce::ValueTree&, juce::ValueTree& child)
{
    auto add = [this](const juce::ValueTree& node) { add_dyn_param(node); };
    param_registry_cpp::visit_pre_order(child, add);
}

void ParamRegistry::on_child_removed(juce::ValueTree&, juce::ValueTree& child, int)
{
    auto remove = [this](const juce::ValueTree& node) { remove_dyn_param(node); };
    param_registry_cpp::visit_pre_order(child, remove);
}

template <typename Change>
void ParamRegistry::publish_changed(Change&& change)
{
    // Readers holding an older map keep seeing it unchanged. The edit becomes visible only with
    // the store.
    auto copy = std::make_shared<KeyMap>(*params.get_latest());
    change(*copy);
    params.store(std::move(copy));
}

void ParamRegistry::add_dyn_param(const juce::ValueTree& node)
{
    if (! param_registry_cpp::is_dyn_param(node))
        return;
    const auto key = get_object_id(node);
    // A node without an object_id gets no entry. A second node with the same object_id leaves the
    // first one's entry in place.
    if (key.isEmpty() || contains(key))
        return;
    auto entry = std::make_shared<PluginParam>(node, undo_manager, num_voices);
    publish_changed([&](KeyMap& map) { map[key] = std::move(entry); });
}

void ParamRegistry::remove_dyn_param(const juce::ValueTree& node)
{
    if (! param_registry_cpp::is_dyn_param(node))
        return;
    const auto key = get_object_id(node);
    // Removal goes by key only, and erasing an absent key leaves the map as it was.
    if (key.isNotEmpty())
        publish_changed([&](KeyMap& map) { map.erase(key); });
}

std::shared_ptr<PluginParam> ParamRegistry::get_param(const juce::String& key) const
{
    const auto map = params.get_latest();
    const auto found = map->find(key);
    // The returned pointer keeps the entry alive even after a later map drops it.
    return found != map->end() ? found->second : nullptr;
}

bool ParamRegistry::contains(const juce::String& key) const
{
    return params.get_latest()->count(key) != 0;
}

std::shared_ptr<PluginParam> ParamRegistry::get_dyn_param(const juce::ValueTree& tree,
                                                          const juce::String& type_id) const
{
    const auto key = find_dyn_param_key(tree, type_id);
    // Only direct children of the tree are searched for the type.
    return key.isEmpty() ? nullptr : get_param(key);
}

std::shared_ptr<PluginParam> ParamRegistry::find_param(const juce::ValueTree& tree, const juce::String& name) const
{
    // The name is first tried as a registry key and only then as a type id among the tree's
    // DYN_PARAM children.
    if (auto entry = get_param(name))
        return entry;
    return get_dyn_param(tree, name);
}

std::shared_ptr<const ParamRegistry::KeyMap> ParamRegistry::get_params() const
{
    return params.get_latest();
}

void ParamRegistry::reset_host_params(const juce::StringArray& keep)
{
    // Held here: a value's listeners may publish a new map while this one is walked.
    const auto map = params.get_latest();
    for (const auto& [key, entry] : *map)
    {
        // keep is matched against definition ids. Each parameter that is reset gets its own begin
        // and end gesture around the move to its default.
        if (! entry->def.is_host || keep.contains(entry->def.id))
            continue;
        auto& value = *entry->value;
        value.begin_gesture();
        value.set_value01_undoable(value.get_default_value01());
        value.end_gesture();
    }
}

void ParamRegistry::tick_block(int num_samples) noexcept
{
    // For example, with a 64-sample interval and 48-sample blocks the countdown goes from 64 to 16
    // to -32, so the second block refreshes and the countdown restarts at 64.
    block_countdown -= num_samples;
    if (block_countdown > 0)
        return;
    // The overshoot is dropped: the refresh rate only needs to be about right.
    block_countdown = control_interval_samples;
    const auto map = params.get_current();
    for (const auto& entry : *map)
        entry.second->mod_offset.update_global();
}

void ParamRegistry::tick_voice(int index, int num_samples) noexcept
{
    // An index outside the voice count is ignored. Each voice has its own countdown, so voices
    // refresh independently.
    if (index < 0 || index >= num_voices)
        return;
    auto& countdown = voice_countdowns[static_cast<size_t>(index)];
    countdown -= num_samples;
    if (countdown > 0)
        return;
    countdown = control_interval_samples;
    update_voice_modulation(index);
}

void ParamRegistry::update_voice_modulation(int voice_index) noexcept
{
    // This refreshes one voice on every entry at once and leaves its countdown untouched.
    const auto* map = params.get_current_raw();
    for (const auto& entry : *map)
        entry.second->mod_offset.update_voice(voice_index);
}

//==============================================================================
juce::StringArray collect_dyn_param_type_ids(const juce::ValueTree& tree)
{
    // A DYN_PARAM node contributes its own type and is not searched further. Types are collected
    // once per node, so repeated types appear repeatedly.
    if (param_registry_cpp::is_dyn_param(tree))
        return { param_registry_cpp::type_id_of(tree) };
    juce::StringArray result;
    for (const auto& child : tree)
        result.addArray(collect_dyn_param_type_ids(child));
    return result;
}

juce::String find_dyn_param_key(const juce::ValueTree& tree, const juce::String& type_id)
{
    // The first direct DYN_PARAM child of that type wins. The result is empty when there is none.
    for (const auto& child : tree)
        if (param_registry_cpp::is_dyn_param(child) && param_registry_cpp::type_id_of(child) == type_id)
            return get_object_id(child);
    return {};
}

void add_dyn_param_node(juce::ValueTree& tree, const juce::String& type_id)
{
    auto node = make_state_node(StateIds::DYN_PARAM);
    node.setProperty(StateIds::type_id, type_id, nullptr);
    // The node is appended without an undo manager, so the change is not recorded.
    tree.appendChild(node, nullptr);
}

void sync_dyn_params(juce::ValueTree& tree, const juce::ValueTree& template_tree)
{
    using namespace param_registry_cpp;
    // For example, with template types A, D and S and tree types D and R, the loop leaves required
    // as A and S and surplus as R. R's node is removed and A and S are appended.
    auto required = collect_dyn_param_type_ids(template_tree);
    juce::StringArray surplus;
    for (const auto& child : tree)
    {
        if (! is_dyn_param(child))
            continue;
        const auto type = type_id_of(child);
        if (required.contains(type))
            required.removeString(type);
        else
            surplus.add(type);
    }

    for (const auto& type : surplus)
    {
        for (const auto& child : tree)
        {
            if (is_dyn_param(child) && type_id_of(child) == type)
            {
                // Each surplus entry removes only the first matching node. The break also ends the
                // walk over children that the removal has just changed.
                tree.removeChild(child, nullptr);
                break;
            }
        }
    }

    for (const auto& type : required)
        add_dyn_param_node(tree, type);
}

} // namespace vlmr
