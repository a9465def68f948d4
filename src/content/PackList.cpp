#include "content/PackList.h"

#include "content/FileUtils.h"

namespace vlmr
{

juce::Array<PackInfo> list_installed_packs(const juce::File& packs_folder)
{
    juce::Array<PackInfo> packs;
    if (! packs_folder.isDirectory())
        return packs;
    for (const auto& folder : list_subfolders_sorted(packs_folder))
        packs.add({ folder, juce::File(folder).getFileName() });
    return packs;
}

} // namespace vlmr
