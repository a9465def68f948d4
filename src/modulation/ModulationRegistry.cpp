/*
 * Mirrors the MOD children of its tree in a map keyed by {source uuid, destination uuid}, one
 * record per pair. Each record holds a depth parameter bound to its node. on_child_added and
 * on_child_removed keep the map in step and emit a signal carrying the pair. Listeners then call
 * make_offset_computer, which gathers every record into that destination whose source the provider
 * currently finds. accept_tree prunes incoming routings into unknown destinations before the
 * sanitizers run.
 */
#include "modulation/ModulationRegistry.h"

#include "identifiers/StateIds.h"
#include "modulation/ModSrcProvider.h"
#include "state/ModulationDepthParam.h"
#include "state/ParamRegistry.h"

namespace vlmr
{

namespace modulation_registry_cpp
{

// A MOD node that lacks one of its ends is still recorded, under this text.
const juce::String invalid_uuid { "INVALID" };

juce::String uuid_property(const juce::ValueTree& mod, const juce::Identifier& property)
{
    // A missing end becomes INVALID, so all routings lacking a source share a single key per
    // destination.
    return mod.hasProperty(property) ? mod[property].toString() : invalid_uuid;
}

} // namespace modulation_registry_cpp

ModulationRegistry::ModulationRegistry(std::shared_ptr<LockWithCounter> state_lock_, VlmrUndoManager* undo_manager_,
                                       std::shared_ptr<ParamRegistry> param_registry_,
                                       std::shared_ptr<ModSrcProvider> provider_)
    : TheState::Part({}),
      tree(make_state_node(StateIds::MODS)),
      undo_manager(undo_manager_),
      param_registry(std::move(param_registry_)),
      state_lock(std::move(state_lock_)),
      provider(std::move(provider_))
{}

ModulationRegistry::~ModulationRegistry() = default;

ModulationRegistry::ModKey ModulationRegistry::key_of(const juce::ValueTree& mod)
{
    return { modulation_registry_cpp::uuid_property(mod, StateIds::mod_src_uuid),
             modulation_registry_cpp::uuid_property(mod, StateIds::mod_dest_uuid) };
}

void ModulationRegistry::record(const juce::ValueTree& mod)
{
    auto key = key_of(mod);
    auto depth = std::make_shared<ModulationDepthParam>(mod, undo_manager, "mod_depth");
    // operator[] replaces any record of the same pair. The newest node of a pair owns the record,
    // and the previous depth parameter is dropped.
    table[key] = std::make_shared<Modulation>(Modulation { key.first, key.second, std::move(depth), mod });
}

void ModulationRegistry::on_child_added(juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent != tree)
        return;
    // Recorded before the signal, so a listener that builds offsets from the table already sees
    // this routing.
    record(child);
    const auto key = key_of(child);
    _on_modulation_added.emit(key.first, key.second);
}

void ModulationRegistry::on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent != tree)
        return;
    // The key is read from the removed node's own properties, which it still carries.
    const auto key = key_of(child);
    const auto found = table.find(key);
    // Only the node the record was made from takes it along. When another node of the same
    // pair remains, it takes over the record: the tree still holds that routing, so it must
    // go on sounding rather than fall silent until it happens to be added again.
    if (found != table.end() && found->second->node == child)
    {
        table.erase(found);
        // Searched from the end, so among several remaining nodes of the pair, the last one in the
        // tree takes over.
        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            if (key_of(tree.getChild(i)) == key)
            {
                record(tree.getChild(i));
                break;
            }
        }
    }
    // Emitted whether the record was erased, kept or taken over, so listeners rebuild the
    // destination every time.
    _on_modulation_removed.emit(key.first, key.second);
}

juce::ValueTree ModulationRegistry::get_tree()
{
    return tree;
}

bool ModulationRegistry::accept_tree(juce::ValueTree incoming)
{
    if (! incoming.hasType(StateIds::MODS))
        return false;
    // Walked backwards, so removing child i does not shift the children still to be checked.
    for (int i = incoming.getNumChildren(); --i >= 0;)
    {
        const auto dest = incoming.getChild(i)[StateIds::mod_dest_uuid].toString();
        if (! param_registry->contains(dest))
            incoming.removeChild(i, nullptr);
    }
    // The sanitizers only see routings whose destinations the parameter registry knows.
    for (const auto& sanitizer : sanitizers)
        sanitizer->sanitize(*this, incoming);
    return true;
}

void ModulationRegistry::add_sanitizer(std::shared_ptr<ISanitizer> sanitizer)
{
    sanitizers.push_back(std::move(sanitizer));
}

void ModulationRegistry::run_sanitizers()
{
    const LockWithCounter::ScopedLock lock(*state_lock);
    for (const auto& sanitizer : sanitizers)
        sanitizer->sanitize_current(*this);
}

std::shared_ptr<ModValueOffsetComputer> ModulationRegistry::make_offset_computer(const juce::String& dest) const
{
    auto computer = std::make_shared<ModValueOffsetComputer>();
    // A linear pass over every record. Because of map order, the sources are added in source-uuid
    // order.
    for (const auto& [key, modulation] : table)
    {
        if (key.second != dest)
            continue;
        // A routing whose source is not live contributes nothing.
        if (auto source = provider->find(key.first))
            computer->add(std::move(source), modulation->depth);
    }
    return computer;
}

std::shared_ptr<const Modulation> ModulationRegistry::find_modulation(const juce::String& src,
                                                                      const juce::String& dest) const
{
    const auto found = table.find({ src, dest });
    return found == table.end() ? nullptr : found->second;
}

} // namespace vlmr
