#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

namespace vlmr
{

// The two locks by which installs and listings share the packs folder. Several hosts (or one
// host's sandboxed plug-ins) share the folder, and settling must never take an install that is
// still running for a leftover. Each is a lock on a folder (flock), held by the object that took
// it, so that two objects exclude each other between threads as between processes, and given up
// when the object goes or the process ends however it ends, so that a killed install never keeps
// it. Where the file system has no such locks (some network ones) a lock counts as free.
//
// An install takes the install lock, then the folder lock; a listing takes the folder lock alone
// and never waits for it. Only an install ever waits, for the folder lock while it holds the
// install lock, so that the folder lock's holder then is no install but a listing, which waits for
// nothing: no order of installs and listings waits in a circle.

// On the packs folder itself: one process at a time changes it, installing or settling what an
// interrupted install left. Not copyable; any thread.
class PacksFolderLock
{
public:
    // Tries once and never waits: a listing settles nothing while another holds the folder.
    explicit PacksFolderLock(const juce::File& packs_folder);
    ~PacksFolderLock();

    // Another process (or another lock of this one) holds it.
    bool is_busy() const noexcept { return busy; }

    // Tries again, every few milliseconds, until it holds the lock or the bound has passed; true
    // when it holds it. An install waits so for a listing that settles a large leftover.
    bool wait_for(std::chrono::milliseconds bound);

private:
    int descriptor = -1;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE(PacksFolderLock)
};

// Held by an install from its start to its end, and by nothing else: a busy one means that
// another install runs. It locks the folder that holds the packs folder (the product's data
// folder, which nothing else locks), since a lock of its own needs a file of its own, and a lock
// file would be left in the user's folders by every install, refused ones included. Not
// copyable; any thread.
class PacksInstallLock
{
public:
    // Tries once and never waits: an install of a large pack takes seconds.
    explicit PacksInstallLock(const juce::File& packs_folder);
    ~PacksInstallLock();

    // Another install, in this process or another, holds it.
    bool is_busy() const noexcept { return busy; }

private:
    int descriptor = -1;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE(PacksInstallLock)
};

} // namespace vlmr
