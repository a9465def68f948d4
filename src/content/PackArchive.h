#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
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

// The empty text when the archive's directories are whole and consistent: one end record at the
// end of the file, a central record per entry, supported methods only (stored or deflate),
// nothing encrypted, local headers that agree with the central directory, and entries that lie
// one after another without sharing a byte. Else what is wrong, as a sentence without its full
// stop, naming the entry where there is one.
juce::String read_pack_archive(const juce::File& zip, std::vector<PackArchiveEntry>& entries);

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
