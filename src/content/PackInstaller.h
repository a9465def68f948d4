#pragma once

#include "content/PackFolderOps.h"
#include "content/PacksFolderLock.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>

namespace vlmr
{

// Installs pack files into their own folder of the packs folder. A pack comes from anyone, so it
// is judged whole before a byte is written: its zip directory must close the file and stay
// within what a real pack needs before any reader holds it, its name must make one folder inside
// the packs folder, every entry must land inside that folder, be no link, and the entries
// together stay within the size limits; the archive's own directories must be whole and agree
// with each other, and each entry's bytes with its checksum. The entries are then unpacked into
// a hidden folder beside the pack's folder, over links to the installed pack's files, and that
// folder swaps places with the installed pack in one step only when all of them unpacked, so a
// damaged pack leaves an installed one byte for byte as it was, and an install stopped at any
// point leaves a whole pack, old or new, at its place. What such an install left is settled by
// the next one (and by each listing of the packs); one install at a time changes the folder,
// across processes too: a second one is refused at once, and one that finds a listing settling
// the folder waits for it, within a bound (see PacksFolderLock). Stateless apart from the folder;
// any thread (the editor installs on the message thread, which stands still while it waits).
class PackInstaller
{
public:
    // A listing settles a leftover file by file: one of 60,000 small files (a large pack's
    // install stopped half-way) took about 2 s on a local disk of a loaded machine, and a slow
    // disk or a network folder takes several times that. Past the bound, something other than
    // such a listing holds the folder, and the user is better told than kept waiting longer.
    static constexpr std::chrono::milliseconds listing_wait_bound { 30000 };

    // Every change to the packs folder goes through ops; an install waits up to listing_wait for
    // a listing to end.
    explicit PackInstaller(juce::File packs_folder, PackFolderOps& ops = PackFolderOps::real(),
                           std::chrono::milliseconds listing_wait = listing_wait_bound);

    // The empty text on success, else the reason, ready to show; every failure is logged as a
    // process-level error line too.
    juce::String install(const juce::File& zip) const;

    // Where a pack of that name is installed.
    juce::File folder_for(const juce::String& pack_name) const { return packs_folder.getChildFile(pack_name); }

private:
    // The locks an install holds until it ends, taken in this order.
    struct Claim
    {
        std::optional<PacksInstallLock> install;
        std::optional<PacksFolderLock> folder;
    };

    // Makes the packs folder where it is missing, takes its locks and settles what interrupted
    // installs left.
    juce::String claim_packs_folder(Claim& claim, const juce::String& path) const;
    juce::String check_target(const juce::File& target, const juce::String& path) const;
    juce::String try_install(const juce::File& zip) const;

    const juce::File packs_folder;
    PackFolderOps& ops;
    const std::chrono::milliseconds listing_wait;
};

} // namespace vlmr
