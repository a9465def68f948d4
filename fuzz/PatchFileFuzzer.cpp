// A patch file as it may lie on a user's disk, truncated, hand-edited or written by another
// version: reading it and loading it as the state.

#include "FuzzEnvironment.h"
#include "FuzzStateRig.h"
#include "FuzzTarget.h"

namespace vlmr::patch_file_fuzzer_cpp
{
vlmr::fuzz::FuzzStateRig& rig()
{
    static vlmr::fuzz::FuzzStateRig instance;
    return instance;
}
} // namespace vlmr::patch_file_fuzzer_cpp

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vlmr::fuzz::start_environment();
    vlmr::patch_file_fuzzer_cpp::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vlmr::patch_file_fuzzer_cpp;
    const auto file = vlmr::fuzz::scratch_file("fuzz patch.vlmr");
    if (! file.replaceWithData(data, size))
        return -1;
    rig().get_state().set_plugin_state_from_file(file, true, {});
    rig().check_saved_state();
    rig().restore_initial_state();
    return 0;
}
