#pragma once

#include "foundation/ReleasePool.h"
#include "foundation/SharedSlot.h"
#include "state/PluginParam.h"
#include "state/TheState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <vector>

namespace vlmr
{

class VlmrUndoManager;

// Every parameter of the instance by key: the host parameters by id, made once, and one entry
// per DYN_PARAM node of the state tree by its object_id, following the tree. It is also the
// clock of modulation: every 512 samples it refreshes the offsets, globally and per voice.
// Threads: the map is published copy-on-write through `params`; look-ups, tree callbacks and
// reset_host_params run on the message thread on the newest map. tick_block, tick_voice and
// update_voice_modulation run on the audio thread: they adopt the map with a single try and
// touch their countdowns, which no other thread reads.
class ParamRegistry : public TheState::Listener
{
public:
    // Ordered by the framework's String comparison (code points, case-sensitive); a published
    // map is never changed.
    using KeyMap = std::map<juce::String, std::shared_ptr<PluginParam>>;

    // Samples between two modulation refreshes, globally and per voice.
    static constexpr int control_interval_samples = 512;

    // The host parameter tree must outlive the registry.
    ParamRegistry(juce::AudioProcessorValueTreeState& host_state, VlmrUndoManager* undo_manager, int num_voices);
    ~ParamRegistry() override;

    void on_child_added(juce::ValueTree& parent, juce::ValueTree& child) override;
    void on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index) override;

    // Empty when no entry has the key.
    std::shared_ptr<PluginParam> get_param(const juce::String& key) const;
    bool contains(const juce::String& key) const;
    // The entry of the tree's first direct DYN_PARAM child with this type_id.
    std::shared_ptr<PluginParam> get_dyn_param(const juce::ValueTree& tree, const juce::String& type_id) const;
    // A registered key first, else a DYN_PARAM child of the tree by type_id.
    std::shared_ptr<PluginParam> find_param(const juce::ValueTree& tree, const juce::String& name) const;
    // The newest map, for walks over every entry.
    std::shared_ptr<const KeyMap> get_params() const;

    // Every host parameter not named in `keep` goes back to its default, each inside its own
    // gesture; dynamic parameters stay.
    void reset_host_params(const juce::StringArray& keep);

    void tick_block(int num_samples) noexcept;
    void tick_voice(int voice_index, int num_samples) noexcept;
    void update_voice_modulation(int voice_index) noexcept;

    int get_num_voices() const noexcept { return num_voices; }
    // The history that edits of these parameters join; the editor binds its widgets with it.
    VlmrUndoManager* get_undo_manager() const noexcept { return undo_manager; }

private:
    void add_dyn_param(const juce::ValueTree& node);
    void remove_dyn_param(const juce::ValueTree& node);
    template <typename Change>
    void publish_changed(Change&& change);

    // Held so that retired maps and routing sets always have a pool to die in.
    ReleasePool::Handle release_pool;
    SharedSlot<const KeyMap> params;
    VlmrUndoManager* const undo_manager;
    const int num_voices;
    // Audio thread only. Both start at -1, so a first block refreshes at once.
    int block_countdown = -1;
    std::vector<int> voice_countdowns;

    JUCE_DECLARE_NON_COPYABLE(ParamRegistry)
};

// The type_id of a DYN_PARAM node, or those of all DYN_PARAM nodes below any other node, in
// tree order.
juce::StringArray collect_dyn_param_type_ids(const juce::ValueTree& tree);
// The object_id of the tree's first direct DYN_PARAM child with exactly this type_id; empty
// when there is none. Grandchildren are not searched.
juce::String find_dyn_param_key(const juce::ValueTree& tree, const juce::String& type_id);
// Appends a new DYN_PARAM node without a value and without undo; its value object writes the
// default when the registry binds it.
void add_dyn_param_node(juce::ValueTree& tree, const juce::String& type_id);
// Leaves the tree with one DYN_PARAM child per type of the template: of duplicates the last
// survives, types the template lacks go, missing types are appended in the template's order.
void sync_dyn_params(juce::ValueTree& tree, const juce::ValueTree& template_tree);

} // namespace vlmr
