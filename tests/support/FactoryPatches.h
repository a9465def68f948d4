#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vlmr::test
{

// The factory patches folder of the runner's temporary home, where an instance looks for its
// INIT patch.
inline juce::File installed_factory_patches_dir()
{
    const auto* data_home = std::getenv("XDG_DATA_HOME");
    return juce::File(juce::String(data_home != nullptr ? data_home : ""))
        .getChildFile("Velmora/Brimvale/Factory Patches");
}

inline juce::File installed_init_patch()
{
    return installed_factory_patches_dir().getChildFile("INIT.Brimvale");
}

// Copies the patches this build generated into the temporary home, as the set-up script does
// into a real one. Call after the home was isolated.
inline bool install_factory_patches()
{
    const juce::File built { BRIMVALE_FACTORY_PATCHES_DIR };
    const auto target = installed_factory_patches_dir();
    if (! target.createDirectory())
        return false;
    bool copied = false;
    for (const auto& patch : built.findChildFiles(juce::File::findFiles, false, "*.Brimvale"))
        copied = patch.copyFileTo(target.getChildFile(patch.getFileName())) || copied;
    return copied && installed_init_patch().existsAsFile();
}

} // namespace vlmr::test
