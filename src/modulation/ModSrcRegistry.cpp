/*
 * Maps each source tree type to a default tree and a creator, and uses these to complete trees,
 * copy defaults and build live sources. create looks the entry up by the tree's type, passes the
 * tree's object_id to the creator and calls on_created on the result. The two register functions
 * build the default trees for the main envelope and curve sources.
 */
#include "modulation/ModSrcRegistry.h"

#include "identifiers/StateIds.h"
#include "modulation/ModSrcMainADSR.h"
#include "modulation/VoskCurveModSrc.h"
#include "state/ParamDef.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"

namespace vlmr
{

void ModSrcRegistry::register_type(juce::ValueTree default_tree, Creator creator)
{
    // Keyed by the default tree's own type string, which is what find later gets from a source
    // tree. operator[] overwrites any earlier entry.
    const auto type = default_tree.getType().toString();
    entries[type] = Entry { std::move(default_tree), std::move(creator) };
}

const ModSrcRegistry::Entry* ModSrcRegistry::find(const juce::String& type) const
{
    const auto it = entries.find(type);
    return it != entries.end() ? &it->second : nullptr;
}

bool ModSrcRegistry::is_registered(const juce::String& type) const
{
    return find(type) != nullptr;
}

bool ModSrcRegistry::complete_tree(juce::ValueTree tree) const
{
    const auto* entry = find(tree.getType().toString());
    if (entry == nullptr)
        return false;
    sync_dyn_params(tree, entry->default_tree);
    return true;
}

juce::ValueTree ModSrcRegistry::make_default_tree(const juce::String& type) const
{
    const auto* entry = find(type);
    if (entry == nullptr)
        return {};
    // createCopy is a deep copy. The stored default keeps its ids, and every call gets ids of its
    // own.
    auto tree = entry->default_tree.createCopy();
    assign_new_object_ids(tree);
    return tree;
}

std::shared_ptr<IModSrc> ModSrcRegistry::create(const juce::ValueTree& tree, Synth& synth) const
{
    const auto* entry = find(tree.getType().toString());
    if (entry == nullptr)
        return {};
    // The creator's unique_ptr becomes a shared_ptr here, so the returned source can be held by
    // more than one owner.
    std::shared_ptr<IModSrc> source = entry->creator(tree, get_object_id(tree), synth);
    // on_created runs only once construction has finished, and not at all when the creator
    // returned null.
    if (source != nullptr)
        source->on_created();
    return source;
}

void assign_new_object_ids(juce::ValueTree tree)
{
    // Each juce::Uuid() is a new random id. Passing no undo manager keeps the change out of the
    // undo history.
    tree.setProperty(StateIds::object_id, juce::Uuid().toString(), nullptr);
    for (auto child : tree)
        assign_new_object_ids(child);
}

void register_main_adsr_src(ModSrcRegistry& registry)
{
    auto tree = make_state_node(StateIds::MAIN_ADSR);
    // One DYN_PARAM child per param_ids entry, in that order, which gives the tree order the
    // source's param_ids relies on.
    for (const auto* type_id : ModSrcMainADSR::param_ids)
        add_dyn_param_node(tree, type_id);
    registry.register_type(tree, [](const juce::ValueTree& source_tree, const juce::String& object_id, Synth& synth) {
        return std::make_unique<ModSrcMainADSR>(source_tree, object_id, synth);
    });
}

void register_curve_src(ModSrcRegistry& registry, const CurveTable& curves)
{
    auto tree = make_state_node(StateIds::VOSK_CURVE);
    tree.setProperty(StateIds::CURVE_TARGET, VoskCurveModSrc::default_target, nullptr);
    // The lambda captures a pointer to the table, not a copy, so the table must outlive every call
    // to the creator.
    const CurveTable* table = &curves;
    registry.register_type(tree,
                           [table](const juce::ValueTree& source_tree, const juce::String& object_id, Synth& synth) {
                               return std::make_unique<VoskCurveModSrc>(source_tree, object_id, synth, table);
                           });
}

} // namespace vlmr
