// A state replacement with a tree that is almost right: the part checks and repairs, the
// host parameter copy and the undo transaction of a load, fed by edits of a valid state. The
// tree arrives as a host or a patch file hands it over, as a blob through the state reader, so
// that what is saved afterwards must load again.

#include "FuzzEnvironment.h"
#include "FuzzStateRig.h"
#include "FuzzTarget.h"
#include "TreeMutator.h"
#include "state/StateBlob.h"

namespace vlmr::state_tree_fuzzer_cpp
{
struct TreeRig
{
    vlmr::fuzz::FuzzStateRig state;
    const juce::ValueTree valid_state = state.save_tree();
};

TreeRig& rig()
{
    static TreeRig instance;
    return instance;
}
} // namespace vlmr::state_tree_fuzzer_cpp

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vlmr::fuzz::start_environment();
    vlmr::state_tree_fuzzer_cpp::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& tree_rig = vlmr::state_tree_fuzzer_cpp::rig();
    juce::MemoryBlock blob;
    vlmr::write_state_blob(vlmr::fuzz::mutate_tree(tree_rig.valid_state, data, size), blob);
    tree_rig.state.get_state().set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {});
    tree_rig.state.check_saved_state();
    tree_rig.state.restore_initial_state();
    return 0;
}
