#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// One installed pack: its folder and its name (the folder's name).
struct PackInfo
{
    juce::String folder;
    juce::String name;
};

// Every direct, visible sub-folder of the packs folder, whatever it holds, in plain order of
// full paths; empty when the folder does not exist. Read anew on each call, so a pack shows up
// as soon as it is installed; what an interrupted install left is settled first, so that a pack
// it had moved aside is listed again. Any thread.
juce::Array<PackInfo> list_installed_packs(const juce::File& packs_folder);

} // namespace vlmr
