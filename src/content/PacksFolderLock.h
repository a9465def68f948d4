#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// One process at a time changes the packs folder: installing, and settling what an interrupted
// install left. Several hosts (or one host's sandboxed plug-ins) share the folder, and settling
// must never take an install that is still running for a leftover. A lock on the folder itself
// (flock), given up when this object goes or the process ends however it ends, so that a killed
// install never keeps it. Where the file system has no such locks (some network ones) the folder
// counts as free. Not copyable; any thread.
class PacksFolderLock
{
public:
    // Tries once and never waits: an install of a large pack takes seconds.
    explicit PacksFolderLock(const juce::File& packs_folder);
    ~PacksFolderLock();

    // Another process (or another lock of this one) holds it.
    bool is_busy() const noexcept { return busy; }

private:
    int descriptor = -1;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE(PacksFolderLock)
};

} // namespace vlmr
