#pragma once

#include "engine/WaveState.h"
#include "foundation/LockWithCounter.h"
#include "foundation/ReleasePool.h"
#include "modulation/CurveTable.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"
#include "modulation/VoskCurve.h"
#include "state/HostParameterFixture.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"

#include <memory>
#include <vector>

namespace vlmr::fuzz
{

// One instance's whole state graph without processor or synthesiser: the real host parameters
// and registry, the six curves, the three wave parts, the modulation strip and the routing
// table with their sanitizers, registered with the state owner as the model registers them.
// Live modulation sources need the synthesiser, so the strip's trees are checked and repaired
// but no source plays them. Message thread only.
class FuzzStateRig
{
public:
    static constexpr int num_voices = 15;

    FuzzStateRig();
    ~FuzzStateRig();

    // The state blob as the host would save it, and the tree it holds.
    juce::MemoryBlock save();
    juce::ValueTree save_tree();
    // Whatever a load let in, the state must still save to a blob that loads again: a host
    // would otherwise lose the project's sound at the next save. Aborts (a finding) if not.
    void check_saved_state();
    // Back to the state the rig started with, history and pending calls cleared, so that each
    // input meets the same state.
    void restore_initial_state();

    TheState& get_state() { return *state; }
    WaveState& get_wave(int index) { return *waves[static_cast<size_t>(index)]; }
    VoskCurve& get_curve(const juce::String& key) { return *curves[key]; }
    ModStripState& get_strip() { return *strip; }
    ModSrcRegistry& get_source_registry() { return *source_registry; }
    VlmrUndoManager& get_undo_manager() { return host.undo_manager; }

private:
    ReleasePool::Handle pool;
    test::HostParameterRig host;
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    std::shared_ptr<ParamRegistry> params;
    std::unique_ptr<TheState> state;
    CurveTable curves;
    std::vector<std::unique_ptr<WaveState>> waves;
    std::shared_ptr<ModSrcProvider> provider = std::make_shared<ModSrcProvider>();
    std::shared_ptr<ModSrcRegistry> source_registry = std::make_shared<ModSrcRegistry>();
    std::shared_ptr<ModulationRegistry> mods;
    std::shared_ptr<ModStripState> strip;
    juce::MemoryBlock initial_blob;

    JUCE_DECLARE_NON_COPYABLE(FuzzStateRig)
};

} // namespace vlmr::fuzz
