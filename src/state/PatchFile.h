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
// three bytes of float data. A layer keeps at most 44 s of its sample file, 22.5 million characters
// at 96 kHz, so three such layers make a patch of 64.5 MiB; the rest of a patch (six curves of at
// most 1000 points, the routings, names and paths) stays under 2 MiB. This admits every patch made
// from samples of up to 96 kHz, and of about 24 s a layer at 192 kHz: only long samples at rates
// above 96 kHz pass it. The host's state blob has no such bound: the host holds the bytes already,
// and refusing them would lose the producer's session.
constexpr juce::int64 max_patch_file_bytes = juce::int64 { 72 } * 1024 * 1024;

bool exceeds_patch_file_limit(juce::int64 bytes);

// A regular file too large to be a patch: the reader refuses it without reading it.
bool is_oversized_patch_file(const juce::File& file);

// Whether the reader takes these bytes as a patch file, and if not, why. The save asks it of the
// bytes it is about to write, so that every patch the product saves loads again.
enum class PatchFit
{
    fits,
    too_large,            // more than max_patch_file_bytes
    beyond_reader_limits, // nesting, elements, attributes, binary values or escaped text (XmlPrescan.h)
};
PatchFit patch_fit(const juce::MemoryBlock& blob);

// Why a patch of this size is refused, in millions of bytes as file managers show sizes:
// "80.1 MB, a patch file holds at most 75.5 MB". Where one decimal would show a different size as
// the limit, both figures take as many decimals as it takes, down to the byte:
// "75.497473 MB, a patch file holds at most 75.497472 MB".
juce::String oversize_reason(juce::int64 bytes);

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
