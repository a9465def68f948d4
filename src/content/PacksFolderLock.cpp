/*
 * Implements both locks with flock on a descriptor opened on a folder: the packs folder for the
 * folder lock, its parent for the install lock. A constructor opens the folder and tries once,
 * wait_for retries until it holds the lock or the bound passes, and the destructor closes the
 * descriptor, which gives the lock up.
 */
#include "content/PacksFolderLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vlmr
{

namespace packs_folder_lock_cpp
{
// Short against the seconds a listing of a large leftover takes, long enough that the tries
// cost nothing.
constexpr std::chrono::milliseconds poll_interval { 20 };

int open_folder(const juce::File& folder)
{
    // O_CLOEXEC keeps a child process started meanwhile from inheriting the descriptor and with it
    // the lock.
    return ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// One try on the open folder; true when another holds it.
bool try_lock(int descriptor)
{
    // A folder that cannot be opened counts as free.
    if (descriptor < 0)
        return false;
    int result = -1;
    // A try cut short by a signal is repeated.
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Only EWOULDBLOCK means another holds it; any other failure, such as a file system without
    // flock, counts as free.
    return result != 0 && errno == EWOULDBLOCK;
}

void close_folder(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
}
} // namespace packs_folder_lock_cpp

PacksFolderLock::PacksFolderLock(const juce::File& packs_folder)
    : descriptor(packs_folder_lock_cpp::open_folder(packs_folder)),
      busy(packs_folder_lock_cpp::try_lock(descriptor))
{}

PacksFolderLock::~PacksFolderLock()
{
    packs_folder_lock_cpp::close_folder(descriptor);
}

bool PacksFolderLock::wait_for(std::chrono::milliseconds bound)
{
    using packs_folder_lock_cpp::poll_interval;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // A bound of zero or less makes no further try.
    for (auto now = std::chrono::steady_clock::now(); busy && now < deadline; now = std::chrono::steady_clock::now())
    {
        // The last sleep ends at the deadline, so the wait passes the bound by at most one try;
        // 30000 ms at 20 ms each is about 1500 tries.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(poll_interval, deadline - now));
        busy = packs_folder_lock_cpp::try_lock(descriptor);
    }
    return ! busy;
}

PacksInstallLock::PacksInstallLock(const juce::File& packs_folder)
    : descriptor(packs_folder_lock_cpp::open_folder(packs_folder.getParentDirectory())),
      busy(packs_folder_lock_cpp::try_lock(descriptor))
{}

PacksInstallLock::~PacksInstallLock()
{
    packs_folder_lock_cpp::close_folder(descriptor);
}

} // namespace vlmr
