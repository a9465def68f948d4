// A state blob from the host, as a project file or a corrupt session would hand it over:
// the blob reader and the whole state replacement it leads to. What the reader accepts, the
// framework's own reader must read as the same tree: the reader's quicker way with binary values
// must not change what a blob means.

#include "FuzzEnvironment.h"
#include "FuzzStateRig.h"
#include "FuzzTarget.h"
#include "state/StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vlmr::state_blob_fuzzer_cpp
{
void check_same_tree_as_the_framework(const std::uint8_t* data, int length)
{
    const auto tree = vlmr::read_state_blob(data, length);
    if (! tree.isValid())
        return;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(data, length);
    if (xml != nullptr && juce::ValueTree::fromXml(*xml).isEquivalentTo(tree))
        return;
    std::fprintf(stderr, "The blob reader and the framework's reader disagree on this input.\n");
    std::abort();
}

vlmr::fuzz::FuzzStateRig& rig()
{
    static vlmr::fuzz::FuzzStateRig instance;
    return instance;
}
} // namespace vlmr::state_blob_fuzzer_cpp

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vlmr::fuzz::start_environment();
    vlmr::state_blob_fuzzer_cpp::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vlmr::state_blob_fuzzer_cpp;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    const int length = static_cast<int>(size);
    check_same_tree_as_the_framework(data, length);
    rig().get_state().set_plugin_state_from_data(data, length, true, {});
    rig().check_saved_state();
    rig().restore_initial_state();
    return 0;
}
