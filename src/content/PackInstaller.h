#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Installs pack files into their own folder of the packs folder. A pack comes from anyone, so it
// is judged whole before a byte is written: its name must make one folder inside the packs
// folder, and every entry must land inside that folder, be no link, and the entries together
// stay within the size limits; the archive's own directories must be whole and agree with each
// other, and each entry's bytes with its checksum. The entries are then unpacked into a hidden
// folder beside the pack's folder, over links to the installed pack's files, and that folder
// takes the pack's place in renames only when all of them unpacked, so a damaged pack leaves an
// installed one byte for byte as it was and leaves nothing behind. Stateless apart from the
// folder; any thread, one install at a time per pack name.
class PackInstaller
{
public:
    explicit PackInstaller(juce::File packs_folder);

    // The empty text on success, else the reason, ready to show; every failure is logged as a
    // process-level error line too.
    juce::String install(const juce::File& zip) const;

    // Where a pack of that name is installed.
    juce::File folder_for(const juce::String& pack_name) const { return packs_folder.getChildFile(pack_name); }

private:
    juce::String check_target(const juce::File& target, const juce::String& path) const;
    juce::String try_install(const juce::File& zip) const;

    const juce::File packs_folder;
};

} // namespace vlmr
