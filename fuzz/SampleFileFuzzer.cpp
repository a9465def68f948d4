// A sample file of any of the five formats the wave parts read, through the same path a user's
// file takes: the part loads it, decodes the first channel and publishes the playback.

#include "FuzzEnvironment.h"
#include "FuzzTarget.h"
#include "SampleFormats.h"
#include "engine/WaveState.h"
#include "foundation/ReleasePool.h"
#include "state/VlmrUndoManager.h"

#include <memory>

namespace vlmr::sample_file_fuzzer_cpp
{
struct WaveRig
{
    vlmr::ReleasePool::Handle pool;
    vlmr::VlmrUndoManager undo { -1, 30000, 500 };
    vlmr::WaveState wave { vlmr::WaveIds::WAVE_1, std::make_shared<vlmr::LockWithCounter>(), &undo };
};

WaveRig& rig()
{
    static WaveRig instance;
    return instance;
}
} // namespace vlmr::sample_file_fuzzer_cpp

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vlmr::fuzz::start_environment();
    vlmr::sample_file_fuzzer_cpp::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    const auto file =
        vlmr::fuzz::scratch_file(juce::String("fuzz sample") + vlmr::fuzz::extension_for_selector(data[0]));
    if (! file.replaceWithData(data + 1, size - 1))
        return -1;
    auto& wave_rig = vlmr::sample_file_fuzzer_cpp::rig();
    if (wave_rig.wave.load_file(file.getFullPathName()))
        wave_rig.wave.set_source_outside_history({});
    file.deleteFile();
    vlmr::fuzz::settle_after_input();
    wave_rig.undo.clearUndoHistory();
    wave_rig.pool->timerCallback();
    return 0;
}
