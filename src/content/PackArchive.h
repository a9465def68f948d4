#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vlmr
{

// A pack's zip directories as the archive's own bytes give them, read apart from the framework's
// reader, which takes the central directory on trust: it reads any method as deflate, ignores
// encryption and the checksums, and lets entries share or overlap their data. The installer
// compares both readings and checks every entry against these. Stateless; any thread.

struct PackArchiveEntry
{
    juce::String name;           // as stored, decoded as UTF-8 like the framework does
    std::uint32_t crc = 0;       // of the unpacked bytes
    juce::int64 size = 0;        // unpacked
    juce::int64 packed_size = 0; // as stored in the archive
    juce::int64 start = 0;       // the entry's local header
    juce::int64 end = 0;         // just past its data
};

// A real pack's central directory takes some hundred bytes an entry; this leaves room for the
// most entries a pack may hold with long names. The directory is read into memory, by us and by
// the framework's reader, so a larger one is refused before either reads it.
constexpr juce::int64 max_pack_directory_bytes = juce::int64 { 8 } * 1024 * 1024;

struct PackArchive
{
    enum class Directory
    {
        missing,   // no end record closes the file, or its directory does not lie whole before it
        too_large, // beyond max_pack_directory_bytes: nothing of it was read
        found
    };

    Directory directory = Directory::missing;
    // The file up to the end of its end record: all of the archive the framework's reader needs
    // and may see once the directory was found (the comment after it belongs to no entry).
    juce::int64 archive_bytes = 0;
    std::vector<PackArchiveEntry> entries;
    // Empty when the archive's directories are whole and consistent: a central record per
    // entry, supported methods only (stored or deflate), nothing encrypted, local headers that
    // agree with the central directory, and entries that lie one after another without sharing
    // a byte. Else what is wrong, as a sentence without its full stop, naming the entry where
    // there is one.
    juce::String damage;
};

// The end record must close the file and its directory lie whole just before it, within the
// bound above; only then is the directory read.
PackArchive read_pack_archive(const juce::File& zip);

// The framework's reader of the archive, seeing the file only up to the end record that was
// checked: it then takes that record and the directory it names, and reads nothing beyond.
std::unique_ptr<juce::ZipFile> open_checked_archive(const juce::File& zip, const PackArchive& archive);

// CRC-32 as zip uses it (polynomial 0xEDB88320), fed in pieces.
class ZipCrc
{
public:
    void add(const void* data, size_t size) noexcept;
    std::uint32_t value() const noexcept { return ~state; }

private:
    std::uint32_t state = 0xffffffffu;
};

} // namespace vlmr
