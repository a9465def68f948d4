#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vlmr::test
{

// Zip archives made on the spot, hostile ones included: entries with any name, links, and
// directory records that claim other sizes than the data holds.

struct ZipEntry
{
    juce::String name;
    juce::String text;
    // When set, the entry is a symbolic link to this path instead of a file holding text.
    juce::String link_target = {};
};

inline juce::MemoryBlock make_zip(const std::vector<ZipEntry>& entries)
{
    const auto links = juce::File::createTempFile("links");
    links.createDirectory();
    juce::ZipFile::Builder builder;
    int link_count = 0;
    for (const auto& entry : entries)
    {
        if (entry.link_target.isEmpty())
        {
            builder.addEntry(new juce::MemoryInputStream(entry.text.toRawUTF8(), entry.text.getNumBytesAsUTF8(), true),
                             7, entry.name, juce::Time::getCurrentTime());
            continue;
        }
        // The framework writes a link entry only for a link on the disk.
        const auto link = links.getChildFile("link" + juce::String(link_count++));
        juce::File(entry.link_target).createSymbolicLink(link, true);
        builder.addFile(link, 7, entry.name);
    }
    juce::MemoryBlock bytes;
    {
        juce::MemoryOutputStream out(bytes, false);
        builder.writeToStream(out, nullptr);
    }
    links.deleteRecursively(false);
    return bytes;
}

// Sets the uncompressed size that the central directory claims for every entry.
inline void claim_uncompressed_size(juce::MemoryBlock& zip, juce::uint32 size)
{
    auto* bytes = static_cast<juce::uint8*>(zip.getData());
    for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt(bytes + i) == 0x02014b50)
        {
            const auto stored = juce::ByteOrder::swapIfBigEndian(size);
            std::memcpy(bytes + i + 24, &stored, sizeof(stored));
        }
}

// Replaces every occurrence of a byte string of the same length, in the entries' headers alike.
inline void replace_bytes(juce::MemoryBlock& zip, const std::string& from, const std::string& to)
{
    auto* bytes = static_cast<char*>(zip.getData());
    for (size_t i = 0; i + from.size() <= zip.getSize(); ++i)
        if (std::memcmp(bytes + i, from.data(), from.size()) == 0)
            std::memcpy(bytes + i, to.data(), to.size());
}

// Offsets of a field in the local header and in the central record of an entry.
struct ZipField
{
    int local;
    int central;
    int bytes;
};
constexpr ZipField zip_flags { 6, 8, 2 };
constexpr ZipField zip_method { 8, 10, 2 };
constexpr ZipField zip_crc { 14, 16, 4 };
constexpr ZipField zip_local_offset { -1, 42, 4 };

// Sets the field of the entry with that index (every entry when negative) in both its headers,
// so that they still agree with each other.
inline void set_zip_field(juce::MemoryBlock& zip, ZipField field, juce::uint32 value, int entry = -1)
{
    auto* bytes = static_cast<juce::uint8*>(zip.getData());
    int locals = 0;
    int centrals = 0;
    for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
    {
        const auto signature = juce::ByteOrder::littleEndianInt(bytes + i);
        int at = -1;
        if (signature == 0x04034b50 && (entry < 0 || locals++ == entry))
            at = field.local;
        else if (signature == 0x02014b50 && (entry < 0 || centrals++ == entry))
            at = field.central;
        if (at < 0)
            continue;
        for (int b = 0; b < field.bytes; ++b)
            bytes[i + static_cast<size_t>(at + b)] = static_cast<juce::uint8>(value >> (8 * b));
    }
}

// Every file and folder below the folder, hidden ones included, as paths relative to it, with
// each file's content, so that a comparison tells any change.
inline std::vector<std::pair<juce::String, juce::String>> snapshot(const juce::File& folder)
{
    std::vector<std::pair<juce::String, juce::String>> result;
    for (const auto& item :
         folder.findChildFiles(juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        result.emplace_back(item.getRelativePathFrom(folder),
                            item.existsAsFile() && ! item.isSymbolicLink() ? item.loadFileAsString() : "<folder>");
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace vlmr::test
