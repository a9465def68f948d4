#pragma once

#include "foundation/LockWithCounter.h"
#include "foundation/Signal.h"
#include "state/ModValueOffset.h"
#include "state/TheState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vlmr
{

class ModSrcProvider;
class ModulationDepthParam;
class ParamRegistry;
class VlmrUndoManager;

// One routing of the table: a source (by the object_id of its strip tree) into a destination
// parameter (by its ParamRegistry key), scaled by the depth bound to the MOD node's "value".
struct Modulation
{
    juce::String src;
    juce::String dest;
    std::shared_ptr<ModulationDepthParam> depth;
    // The MOD node the record was made from; of several nodes with one pair, the latest added.
    juce::ValueTree node;
};

// The routing table: the MODS part of the state, one MOD child per routing. It mirrors the
// live children in one record per {source, destination} pair, announces every routing that
// comes or goes, and builds the source and depth lists that a destination's offsets sum.
// Threads: message thread only; the computers it builds are what reaches the audio thread.
class ModulationRegistry : public TheState::Part
{
public:
    // Repairs a MODS tree: the live one at start-up and every incoming one during a load.
    class ISanitizer
    {
    public:
        virtual ~ISanitizer() = default;
        // Repairs the registry's live tree.
        virtual void sanitize_current(ModulationRegistry& registry) { sanitize(registry, registry.get_tree()); }
        virtual void sanitize(ModulationRegistry& registry, juce::ValueTree tree) = 0;
    };

    ModulationRegistry(std::shared_ptr<LockWithCounter> state_lock, VlmrUndoManager* undo_manager,
                       std::shared_ptr<ParamRegistry> param_registry, std::shared_ptr<ModSrcProvider> provider);
    ~ModulationRegistry() override;

    void on_child_added(juce::ValueTree& parent, juce::ValueTree& child) override;
    void on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    juce::ValueTree get_tree() override;
    // Drops routings into destinations the parameter registry does not know, then lets the
    // sanitizers repair the rest. False, and nothing changed, for a tree that is not MODS.
    bool accept_tree(juce::ValueTree tree) override;

    void add_sanitizer(std::shared_ptr<ISanitizer> sanitizer);
    // Under the state lock, because the sanitizers change the live tree.
    void run_sanitizers();

    // The routings into `dest` whose source is live; may be empty.
    std::shared_ptr<ModValueOffsetComputer> make_offset_computer(const juce::String& dest) const;
    // The record of one pair, or null.
    std::shared_ptr<const Modulation> find_modulation(const juce::String& src, const juce::String& dest) const;
    int get_num_modulations() const noexcept { return static_cast<int>(table.size()); }

    // (source uuid, destination uuid)
    Signal<juce::String, juce::String> _on_modulation_added { "ModulationRegistry::_on_modulation_added" };
    Signal<juce::String, juce::String> _on_modulation_removed { "ModulationRegistry::_on_modulation_removed" };

private:
    using ModKey = std::pair<juce::String, juce::String>;

    static ModKey key_of(const juce::ValueTree& mod);
    void record(const juce::ValueTree& mod);

    std::vector<std::shared_ptr<ISanitizer>> sanitizers;
    juce::ValueTree tree;
    std::map<ModKey, std::shared_ptr<Modulation>> table;
    VlmrUndoManager* const undo_manager;
    const std::shared_ptr<ParamRegistry> param_registry;
    const std::shared_ptr<LockWithCounter> state_lock;
    const std::shared_ptr<ModSrcProvider> provider;

    JUCE_DECLARE_NON_COPYABLE(ModulationRegistry)
};

} // namespace vlmr
