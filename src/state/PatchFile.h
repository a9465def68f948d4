#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vlmr
{

// Reading and writing the files that hold a patch (a state blob without the file's own path).
// Stateless; called on the message thread.

// The patch name a file gives: the text between the last folder separator and the last dot of
// the path, or everything after the separator when the file name has no dot of its own.
juce::String patch_name_from_path(const juce::String& full_path);

// The largest patch file read and written. A patch holds its samples as text, four characters for
// three bytes: this admits three samples of 40 s at 48 kHz, where a real kick's samples last a
// few seconds, and a patch this large still loads in well under a second.
constexpr juce::int64 max_patch_file_bytes = juce::int64 { 32 } * 1024 * 1024;

// The whole file. False for a missing file, a folder, a FIFO or device, a file larger than max_patch_file_bytes,
// or a file that cannot be read in full.
bool read_patch_file(const juce::File& file, juce::MemoryBlock& dest);

// Writes the bytes into a newly created file and gets them onto the disk; the system's reason
// on failure. Replaceable so that a disk which fills up part way can be simulated.
using PatchByteWriter = std::function<juce::Result(const juce::File& destination, const juce::MemoryBlock& bytes)>;

juce::Result write_bytes_durably(const juce::File& destination, const juce::MemoryBlock& bytes);

// Puts the bytes in place of the file so that a failure at any point leaves the old file
// whole: they go to a temporary file in the same folder first, which then takes the file's
// place in one rename. A failed attempt leaves no temporary file behind.
juce::Result replace_file_safely(const juce::File& file, const juce::MemoryBlock& bytes,
                                 const PatchByteWriter& write = write_bytes_durably);

} // namespace vlmr
