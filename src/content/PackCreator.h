#pragma once

#include "content/PackFile.h"
#include "content/Progress.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vlmr
{

// Makes a pack of a folder of patches: every patch below the folder, flat, with the samples of
// its three wave parts as mono float WAV files, zipped into <work folder>/<name>_BrimvalePack.zip.
// Each patch's sample paths are rewritten to where the samples will lie once the pack is
// installed into the installed-packs folder. The files are gathered in a fresh hidden folder
// that is neither the chosen folder nor inside it, and only that folder is ever deleted.
// Runs on a worker thread: it touches only its own files, the log and the folders
// it was given; the stop request is looked at between patches, never while a file is written.
class PackCreator
{
public:
    PackCreator(juce::File work_folder, juce::File installed_packs_folder);

    // The zip and the empty text, or an empty file and the reason; both empty when stopped.
    PackResult create(const juce::File& folder, Progress& progress) const;

    // What the pack's copy of a patch says of the sample of part 0 (Transient) to 2 (Tail).
    juce::File installed_sample(const juce::String& pack_name, int part, const juce::String& base_name) const;

private:
    struct Gathered;

    juce::String gather_patch(const juce::File& patch, const juce::String& pack_name, Gathered& gathered) const;
    juce::String gather_samples(juce::ValueTree& parts, const juce::String& base_name, const juce::String& pack_name,
                                Gathered& gathered) const;
    PackResult gather_and_zip(const juce::Array<juce::File>& patches, const juce::String& pack_name, Gathered& gathered,
                              Progress& progress) const;

    const juce::File work_folder;
    const juce::File installed_packs_folder;
};

} // namespace vlmr
