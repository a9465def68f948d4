#pragma once

#include "engine/HostStateTree.h"
#include "foundation/Logging.h"
#include "modulation/StereoBuffer.h"
#include "state/Value2StringAccessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace vlmr
{

class LockWithCounter;
class ModSrcProvider;
class ModSrcRegistry;
class ModStripState;
class ModulationRegistry;
class ModulationUpdater;
class ParamRegistry;
class PluginProcessor;
class TheState;
class VlmrUndoManager;

// The processor-side object graph of one plug-in instance: the host parameter tree, the state
// owner, the parameter registry, the modulation objects and the two arrays every sub-block is
// rendered into.
// Threads: built, wired and destroyed on the message thread. process_block and `output` belong
// to the audio thread; prepare and reset run on the thread of the host's prepare and reset
// calls; the state calls follow TheState's rules.
class Model : public Logging, public Value2StringAccessor
{
public:
    explicit Model(PluginProcessor& processor);
    ~Model() override;

    // Every parameter shows the default text of its definition.
    juce::String value_to_string(const juce::String& id, float value) const override;

    virtual void prepare(double sample_rate) = 0;
    virtual void reset() = 0;
    // Renders n samples (0 <= n <= max_sub_block) into `output` and clears `midi`.
    virtual void process_block(juce::MidiBuffer& midi, int n) noexcept;
    virtual bool state_as_xml() const { return true; }
    // A host blob that holds no valid state leaves the state as it was (logged and shown). Either
    // way patch stepping starts from no file afterwards: the host's state comes from none.
    virtual void set_state_from_host(const void* data, int size);

    VlmrUndoManager* const undo_manager;
    PluginProcessor* const processor;
    const int max_sub_block;
    const int voice_count;
    StereoBuffer output;

    std::shared_ptr<HostStateTree> host_state;
    std::shared_ptr<ModSrcRegistry> mod_src_registry;
    std::shared_ptr<ModSrcProvider> mod_src_provider;
    std::shared_ptr<LockWithCounter> state_lock;
    std::shared_ptr<ParamRegistry> param_registry;
    std::shared_ptr<TheState> the_state;
    std::shared_ptr<ModulationRegistry> modulation_registry;
    std::shared_ptr<ModulationUpdater> modulation_updater;
    std::shared_ptr<ModStripState> mod_strip_state;

private:
    JUCE_DECLARE_NON_COPYABLE(Model)
};

} // namespace vlmr
