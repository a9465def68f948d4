/*
 * Builds, wires and tears down one plug-in instance's processor-side objects. The constructor
 * creates the host parameter tree first, because the parameter registry and the state owner are
 * built on it. One shared lock is given to the host tree, the undo manager and the later objects.
 * Each object is created after the objects it is handed. The destructor releases the modulation
 * objects, state owner and registry first, drains the release pool, and frees the host tree last.
 */
#include "engine/Model.h"

#include "engine/PluginProcessor.h"
#include "foundation/LockWithCounter.h"
#include "foundation/ProductInfo.h"
#include "foundation/ReleasePool.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"
#include "modulation/ModulationUpdater.h"
#include "state/HostParameterLayout.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{

namespace model_cpp
{
// A freed map releases the routing lists it held, which the next sweep can then free; four
// sweeps reach the bottom of everything the parameter registry publishes.
constexpr int release_sweeps = 4;

// Runs the pool's timer callback directly, four times in a row, so the freeing happens now rather
// than on the pool's next timer tick.
void sweep_release_pool()
{
    ReleasePool::Handle pool;
    for (int sweep = 0; sweep < release_sweeps; ++sweep)
        pool->timerCallback();
}
} // namespace model_cpp

Model::Model(PluginProcessor& processor_)
    : Logging(processor_.get_channel()),
      undo_manager(&processor_.get_undo_manager()),
      processor(&processor_),
      max_sub_block(processor_.get_max_sub_block()),
      voice_count(processor_.get_voice_count()),
      output(processor_.get_max_sub_block())
{
    // The layout is made from this Model while its other members are still null.
    host_state = std::make_shared<HostStateTree>(processor_, *undo_manager, juce::Identifier(ProductInfo::PLUGIN_ID),
                                                 create_host_parameter_layout(*this));
    mod_src_registry = std::make_shared<ModSrcRegistry>();
    mod_src_provider = std::make_shared<ModSrcProvider>();
    state_lock = std::make_shared<LockWithCounter>();
    // The host tree receives only a raw pointer to the lock; the undo manager shares its
    // ownership.
    host_state->set_state_lock(state_lock.get());
    undo_manager->set_state_lock(state_lock);
    param_registry = std::make_shared<ParamRegistry>(*host_state, undo_manager, voice_count);
    the_state = std::make_shared<TheState>(&processor_, state_lock, host_state.get(), undo_manager, param_registry);
    the_state->set_user_message(processor_.get_user_message());
    // The lambda asks the processor each time it is called, so the state owner sees the
    // processor's current route. The wait time on the next line is read only once.
    the_state->set_off_thread_load_route([&processor_] { return processor_.off_thread_load_route(); });
    the_state->set_wait_before_load_ms(processor_.load_wait_ms());
    modulation_registry =
        std::make_shared<ModulationRegistry>(state_lock, undo_manager, param_registry, mod_src_provider);
    modulation_updater = std::make_shared<ModulationUpdater>(param_registry, modulation_registry);
    mod_strip_state = std::make_shared<ModStripState>(StateIds::mod_strip, state_lock, undo_manager, mod_src_registry,
                                                      modulation_registry);
}

Model::~Model()
{
    // Objects are released before the ones they were handed, in reverse order of construction.
    mod_strip_state.reset();
    modulation_updater.reset();
    modulation_registry.reset();
    the_state.reset();
    param_registry.reset();
    // The registry's retired maps still hold host-parameter bindings, which unhook themselves
    // from the framework's parameters when freed: they must go before the parameter tree.
    model_cpp::sweep_release_pool();
    state_lock.reset();
    mod_src_provider.reset();
    mod_src_registry.reset();
    host_state.reset();
}

juce::String Model::value_to_string(const juce::String&, float) const
{
    // The same empty string for every id and value.
    return {};
}

void Model::process_block(juce::MidiBuffer&, int) noexcept {}

void Model::set_state_from_host(const void* data, int size)
{
    // The host's bytes go straight to the state owner, with an empty third argument.
    the_state->restore_host_state(data, size, {});
}

} // namespace vlmr
