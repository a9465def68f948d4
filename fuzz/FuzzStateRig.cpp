/*
 * Builds one state graph, resets it between inputs and checks what each input leaves behind. The
 * constructor registers curves, waves, strip and routing table with the state owner and runs the
 * sanitizers. It then saves that repaired state as initial_blob, which restore_initial_state
 * reloads so each input starts from it. check_saved_state saves the state, reads the blob back and
 * aborts unless the tree has the host state's type and a PARTS child. The destructor drops members
 * in a fixed order, then sweeps the release pool.
 */
#include "FuzzStateRig.h"

#include "FuzzEnvironment.h"
#include "identifiers/StateIds.h"
#include "modulation/VoskCurveModSanitizer.h"
#include "modulation/VoskCurveSanitizer.h"
#include "state/StateBlob.h"

#include <cstdio>
#include <cstdlib>

#include <utility>

namespace vlmr::fuzz
{

FuzzStateRig::FuzzStateRig()
    : params(std::make_shared<ParamRegistry>(host.processor.host_state, &host.undo_manager, num_voices)),
      state(std::make_unique<TheState>(nullptr, lock, &host.processor.host_state, &host.undo_manager, params))
{
    auto* undo = &host.undo_manager;
    const std::pair<const char*, juce::Identifier> curve_kinds[] {
        { "crv_gain", CurveIds::Gain_Curve },   { "crv_sat", CurveIds::Sat_Curve },
        { "crv_pitch", CurveIds::Pitch_Curve }, { "crv_cutoff", CurveIds::Cutoff_Curve },
        { "crv_reso", CurveIds::Reso_Curve },   { "crv_dirt", CurveIds::Dirt_Curve },
    };
    for (const auto& [key, type] : curve_kinds)
        curves.set(key, std::make_shared<VoskCurve>(type, juce::String(key), lock, undo));
    for (const auto& id : { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 })
        waves.push_back(std::make_unique<WaveState>(id, lock, undo));

    // The envelope and curve sources enter the registry before the strip and routing table that
    // take it are built.
    register_main_adsr_src(*source_registry);
    register_curve_src(*source_registry, curves);
    mods = std::make_shared<ModulationRegistry>(lock, undo, params, provider);
    strip = std::make_shared<ModStripState>(StateIds::mod_strip, lock, undo, source_registry, mods);
    strip->add_sanitizer(std::make_shared<VoskCurveSanitizer>(&curves));
    mods->add_sanitizer(std::make_shared<VoskCurveModSanitizer>(&curves, strip));

    state->add_listener(params.get());
    for (juce::HashMap<juce::String, std::shared_ptr<VoskCurve>>::Iterator curve(curves); curve.next();)
        state->add_part(curve.getValue().get());
    for (auto& wave : waves)
        state->add_part(wave.get());
    state->add_part(strip.get());
    state->add_part(mods.get());
    // Sanitizers run only after every part is registered, so the snapshot taken below is already
    // repaired.
    strip->run_sanitizers();
    mods->run_sanitizers();

    // Clean flag and empty history before the snapshot, so undo can never step back into
    // construction.
    state->set_dirty(false);
    host.undo_manager.clearUndoHistory();
    initial_blob = save();
}

FuzzStateRig::~FuzzStateRig()
{
    // The parts and the parameters they hold go before the host parameters they listen to,
    // and the pool frees what only it still held.
    strip.reset();
    mods.reset();
    state.reset();
    waves.clear();
    curves.clear();
    params.reset();
    provider.reset();
    // Repeated sweeps let the pool free what the resets above handed over to it.
    for (int sweep = 0; sweep < 4; ++sweep)
        pool->timerCallback();
}

juce::MemoryBlock FuzzStateRig::save()
{
    juce::MemoryBlock blob;
    state->get_plugin_state(blob, true);
    return blob;
}

juce::ValueTree FuzzStateRig::save_tree()
{
    const auto blob = save();
    return read_state_blob(blob.getData(), static_cast<int>(blob.getSize()));
}

void FuzzStateRig::check_saved_state()
{
    const auto tree = save_tree();
    // A blob the reader rejects gives an invalid tree, which fails the type test and aborts.
    if (tree.hasType(host.processor.host_state.state.getType()) && tree.getChildWithName(StateIds::PARTS).isValid())
        return;
    std::fprintf(stderr, "The state saved after this input does not load again.\n");
    std::abort();
}

void FuzzStateRig::restore_initial_state()
{
    // Calls posted by the input run before the reload, and those posted by the reload run after
    // it, so none reach the next input.
    settle_after_input();
    state->set_plugin_state_from_data(initial_blob.getData(), static_cast<int>(initial_blob.getSize()), true, {});
    settle_after_input();
    host.undo_manager.clearUndoHistory();
    // Frees what the replaced state handed to the pool, keeping memory flat over long runs.
    pool->timerCallback();
}

} // namespace vlmr::fuzz
