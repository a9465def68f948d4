#include "state/PatchFile.h"

#include "foundation/FileChecks.h"
#include "state/StateBlob.h"

#include <filesystem>
#include <system_error>

namespace vlmr
{
namespace patch_file_cpp
{
// Large enough for a typical patch in one system write.
constexpr size_t write_buffer_bytes = 16384;

// A size in millions of bytes is exact to the byte at six decimals.
constexpr int byte_decimals = 6;

juce::String megabytes(juce::int64 bytes, int decimals)
{
    return juce::String(static_cast<double>(bytes) / 1.0e6, decimals);
}

// One decimal, as file managers show sizes, unless that shows two different sizes alike: then as
// many more as it takes to tell them apart.
int decimals_telling_apart(juce::int64 bytes, juce::int64 other)
{
    int decimals = 1;
    while (bytes != other && decimals < byte_decimals && megabytes(bytes, decimals) == megabytes(other, decimals))
        ++decimals;
    return decimals;
}
} // namespace patch_file_cpp

juce::String patch_name_from_path(const juce::String& full_path)
{
    const int separator = full_path.lastIndexOfChar(juce::File::getSeparatorChar());
    const int dot = full_path.lastIndexOfChar('.');
    if (separator + 1 < dot)
        return full_path.substring(separator + 1, dot);
    return full_path.substring(separator + 1);
}

bool exceeds_patch_file_limit(juce::int64 bytes)
{
    return bytes > max_patch_file_bytes;
}

bool is_oversized_patch_file(const juce::File& file)
{
    return is_regular_file(file) && exceeds_patch_file_limit(file.getSize());
}

PatchFit patch_fit(const juce::MemoryBlock& blob)
{
    if (exceeds_patch_file_limit(static_cast<juce::int64>(blob.getSize())))
        return PatchFit::too_large;
    return passes_reader_checks(blob.getData(), static_cast<int>(blob.getSize())) ? PatchFit::fits
                                                                                  : PatchFit::beyond_reader_limits;
}

juce::String oversize_reason(juce::int64 bytes)
{
    using patch_file_cpp::megabytes;
    const auto decimals = patch_file_cpp::decimals_telling_apart(bytes, max_patch_file_bytes);
    return megabytes(bytes, decimals) + " MB, a patch file holds at most " + megabytes(max_patch_file_bytes, decimals) +
           " MB";
}

bool read_patch_file(const juce::File& file, juce::MemoryBlock& dest)
{
    // Regular files only: opening a FIFO would wait for a writer, a device could read for ever.
    if (! is_regular_file(file))
        return false;
    juce::FileInputStream in(file);
    if (! in.openedOk())
        return false;
    const auto expected = in.getTotalLength();
    dest.reset();
    if (expected < 0 || exceeds_patch_file_limit(expected))
        return false;
    // Straight into a block of the file's size: a growing block would copy the file over and over.
    dest.setSize(static_cast<size_t>(expected));
    // The file stream's own read hides the base's read of a size_t count, which reads piece by
    // piece until the count is met or the file ends.
    juce::InputStream& stream = in;
    const bool complete = stream.read(dest.getData(), static_cast<size_t>(expected)) == static_cast<ssize_t>(expected);
    if (complete && in.isExhausted() && in.getStatus().wasOk())
        return true;
    dest.reset();
    return false;
}

juce::Result write_bytes_durably(const juce::File& destination, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream out(destination, patch_file_cpp::write_buffer_bytes);
    if (out.failedToOpen())
        return out.getStatus();
    // The stream appends to an existing file; the bytes must be all there is.
    if (! out.setPosition(0) || out.truncate().failed())
        return out.getStatus().failed() ? out.getStatus() : juce::Result::fail("Can't truncate the file");
    const bool written = out.write(bytes.getData(), bytes.getSize());
    // Also syncs to the disk, so a full disk shows up here and not after the rename.
    out.flush();
    if (out.getStatus().failed())
        return out.getStatus();
    if (! written)
        return juce::Result::fail("Write error");
    return juce::Result::ok();
}

juce::Result replace_file_safely(const juce::File& file, const juce::MemoryBlock& bytes, const PatchByteWriter& write)
{
    const auto temporary = file.getParentDirectory().getNonexistentChildFile("." + file.getFileName(), ".part", false);
    auto result = write(temporary, bytes);
    if (result.wasOk())
    {
        // A rename within one folder replaces the old file in one step: there is never a
        // moment without a whole patch under its name.
        std::error_code error;
        std::filesystem::rename(to_std_path(temporary), to_std_path(file), error);
        if (error)
            result = juce::Result::fail(error.message());
    }
    if (result.failed())
        temporary.deleteFile();
    return result;
}

} // namespace vlmr
