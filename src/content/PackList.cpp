#include "content/PackList.h"

#include "content/FileUtils.h"
#include "content/PackLeftovers.h"
#include "content/PacksFolderLock.h"

namespace vlmr
{

juce::Array<PackInfo> list_installed_packs(const juce::File& packs_folder)
{
    juce::Array<PackInfo> packs;
    if (! packs_folder.isDirectory())
        return packs;
    // Skipped while another holds the folder, never waited for: an install's folders are no
    // leftovers, and another listing is settling them already.
    if (const PacksFolderLock lock(packs_folder); ! lock.is_busy())
        settle_interrupted_installs(packs_folder, PackFolderOps::real());
    for (const auto& folder : list_subfolders_sorted(packs_folder))
        packs.add({ folder, juce::File(folder).getFileName() });
    return packs;
}

} // namespace vlmr
