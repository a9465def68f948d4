#pragma once

#include "content/PackFolderOps.h"

#include <juce_core/juce_core.h>

namespace vlmr
{

// The hidden folders an install works in beside the installed packs, and what settles them when
// an install was interrupted. A pack is unpacked into a staging folder, which then swaps places
// with the installed pack, so that the staging folder's name holds the old pack until it is
// removed; where the file system cannot swap, the installed pack is first renamed to its
// replaced folder. Hidden, so that no listing shows them; any thread.

// ".installing-" and a random name that no pack can take.
juce::String staging_folder_name();

// ".replaced-" + the pack's name, so that an interrupted install tells where the pack belongs.
juce::String replaced_folder_name(const juce::String& pack_name);

// Removes a folder an install made; logs and returns false when something of it stays.
bool remove_install_folder(const juce::File& folder, PackFolderOps& ops);

// Every staging and replaced folder in the packs folder is settled, each step logged: a replaced
// pack whose place is empty is put back there, everything else is removed. The caller holds the
// packs folder's lock, so that no running install loses its folders.
void settle_interrupted_installs(const juce::File& packs_folder, PackFolderOps& ops);

} // namespace vlmr
