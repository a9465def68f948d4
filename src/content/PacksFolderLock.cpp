#include "content/PacksFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vlmr
{

PacksFolderLock::PacksFolderLock(const juce::File& packs_folder)
{
    descriptor = ::open(packs_folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    int result = -1;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    busy = result != 0 && errno == EWOULDBLOCK;
}

PacksFolderLock::~PacksFolderLock()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace vlmr
