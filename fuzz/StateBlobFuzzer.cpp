// A state blob from the host, as a project file or a corrupt session would hand it over:
// the blob reader and the whole state replacement it leads to.

#include "FuzzEnvironment.h"
#include "FuzzStateRig.h"
#include "FuzzTarget.h"
#include "state/StateBlob.h"

#include <limits>

namespace
{
vlmr::fuzz::FuzzStateRig& rig()
{
    static vlmr::fuzz::FuzzStateRig instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vlmr::fuzz::start_environment();
    rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    const int length = static_cast<int>(size);
    vlmr::read_state_blob(data, length);
    rig().get_state().set_plugin_state_from_data(data, length, true, {});
    rig().check_saved_state();
    rig().restore_initial_state();
    return 0;
}
