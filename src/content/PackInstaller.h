#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Installs pack files into their own folder of the packs folder. A pack comes from anyone, so it
// is judged whole before a byte is written: its name must make one folder inside the packs
// folder, and every entry must land inside that folder, be no link, and the entries together
// stay within the size limits. The entries are then unpacked into a hidden folder inside the
// pack's folder and moved into place only when all of them unpacked, so a damaged pack leaves an
// installed one as it was. Stateless apart from the folder; any thread, one install at a time per
// pack name.
class PackInstaller
{
public:
    explicit PackInstaller(juce::File packs_folder);

    // The empty text on success, else the reason, ready to show; failures are logged as
    // process-level error lines too.
    juce::String install(const juce::File& zip) const;

    // Where a pack of that name is installed.
    juce::File folder_for(const juce::String& pack_name) const { return packs_folder.getChildFile(pack_name); }

private:
    juce::String check_target(const juce::File& target, const juce::String& path) const;

    const juce::File packs_folder;
};

} // namespace vlmr
