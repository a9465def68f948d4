/*
 * Reads a zip's end record and central directory from the raw bytes, checks each entry's local
 * header against them, and opens the framework's reader over only the checked part of the file.
 * read_pack_archive finds the end record with find_end_record, requires a single-disk archive
 * whose directory lies directly before that record, then read_directory parses each central record
 * through read_central_record, which calls check_local_header to fill in where the entry ends.
 * Entries are then sorted by start to refuse any that share bytes. open_checked_archive uses the
 * archive_bytes found here to bound the framework's view, and ZipCrc computes CRC-32 over data fed
 * in pieces.
 */
#include "content/PackArchive.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vlmr
{

namespace pack_archive_cpp
{
constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t central_signature = 0x02014b50;
constexpr std::uint32_t local_signature = 0x04034b50;
constexpr int end_record_bytes = 22;
constexpr int central_record_bytes = 46;
constexpr int local_header_bytes = 30;
constexpr int max_comment_bytes = 65535;
// A size or offset field holding all ones means its value lies in a zip64 extra field, which this
// reader does not parse.
constexpr std::uint32_t zip64_marker = 0xffffffffu;

constexpr int method_stored = 0;
constexpr int method_deflate = 8;
constexpr int flag_encrypted = 1 << 0;
constexpr int flag_data_descriptor = 1 << 3; // sizes and CRC follow the data, local ones are 0
constexpr int flag_strong_encryption = 1 << 6;

// Little-endian: the bytes 0x50 0x4b give 0x4b50.
std::uint32_t u16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32(const std::uint8_t* p)
{
    return u16(p) | (u16(p + 2) << 16);
}

// Fails on a failed seek as well as on a short read.
bool read_at(juce::InputStream& in, juce::int64 position, void* dest, int bytes)
{
    return in.setPosition(position) && in.read(dest, bytes) == bytes;
}

// The end record must close the file: only its comment may follow it, so that no forged record
// inside a comment or after the archive can stand in for it.
juce::int64 find_end_record(juce::InputStream& in, juce::int64 file_size, std::uint8_t* record)
{
    // The comment length field is 16 bits, so the record starts at most 65535 + 22 bytes before
    // the end; files under 22 bytes never enter the loop and give -1.
    const auto lowest = juce::jmax<juce::int64>(0, file_size - end_record_bytes - max_comment_bytes);
    for (auto position = file_size - end_record_bytes; position >= lowest; --position)
        if (read_at(in, position, record, end_record_bytes) && u32(record) == end_signature)
            return position + end_record_bytes + u16(record + 20) == file_size ? position : -1;
    return -1;
}

juce::String check_local_header(juce::InputStream& in, const std::uint8_t* central, PackArchiveEntry& entry)
{
    std::array<std::uint8_t, local_header_bytes> local {};
    if (! read_at(in, entry.start, local.data(), local_header_bytes) || u32(local.data()) != local_signature)
        return "Entry '" + entry.name + "' is damaged";
    // Local header: flags at 6, method at 8, CRC at 14, sizes at 18 and 22, name and extra
    // lengths at 26 and 28. The framework finds the data through the local lengths.
    const auto flags = u16(central + 8);
    // Central flags, method and name length sit at 8, 10 and 28; the extra lengths may differ and
    // are not compared.
    if (u16(local.data() + 6) != flags || u16(local.data() + 8) != u16(central + 10) ||
        u16(local.data() + 26) != u16(central + 28))
        return "Entry '" + entry.name + "' is damaged";
    // With a data descriptor the local CRC and sizes may be zero, so they are only compared
    // without one.
    if ((flags & flag_data_descriptor) == 0 &&
        (u32(local.data() + 14) != entry.crc || u32(local.data() + 18) != entry.packed_size ||
         u32(local.data() + 22) != entry.size))
        return "Entry '" + entry.name + "' is damaged";
    // The data begins after the local name and extra field. Example: start 0, name 8, extra 0,
    // packed 100 gives end 138.
    entry.end = entry.start + local_header_bytes + u16(local.data() + 26) + u16(local.data() + 28) + entry.packed_size;
    return {};
}

juce::String read_central_record(juce::InputStream& in, const juce::MemoryBlock& directory, size_t& pos,
                                 PackArchiveEntry& entry)
{
    if (pos + central_record_bytes > directory.getSize())
        return "The zip directory is damaged";
    const auto* record = static_cast<const std::uint8_t*>(directory.getData()) + pos;
    if (u32(record) != central_signature)
        return "The zip directory is damaged";
    const auto name_bytes = u16(record + 28);
    // The record continues with name, extra field and comment, whose lengths sit at 28, 30 and 32.
    const auto next = pos + central_record_bytes + name_bytes + u16(record + 30) + u16(record + 32);
    if (next > directory.getSize())
        return "The zip directory is damaged";

    entry.name = juce::String::fromUTF8(reinterpret_cast<const char*>(record + central_record_bytes),
                                        static_cast<int>(name_bytes));
    entry.crc = u32(record + 16);
    entry.packed_size = u32(record + 20);
    entry.size = u32(record + 24);
    // Offset 42 holds the position of the entry's local header.
    entry.start = u32(record + 42);
    const auto flags = u16(record + 8);
    const auto method = u16(record + 10);
    // Bit 0 marks traditional encryption and bit 6 strong encryption.
    if ((flags & (flag_encrypted | flag_strong_encryption)) != 0)
        return "Entry '" + entry.name + "' is encrypted";
    if (method != method_stored && method != method_deflate)
        return "Entry '" + entry.name + "' uses an unknown compression method (" + juce::String(method) + ")";
    if (u32(record + 20) == zip64_marker || u32(record + 24) == zip64_marker || u32(record + 42) == zip64_marker)
        return "Entry '" + entry.name + "' is too large";
    // A stored entry is copied as is, so its two sizes must agree.
    if (method == method_stored && entry.packed_size != entry.size)
        return "Entry '" + entry.name + "' is damaged";
    // pos moves on before the local header check; on any error the caller stops at once.
    pos = next;
    return check_local_header(in, record, entry);
}

juce::String read_directory(juce::InputStream& in, juce::int64 directory_start, juce::int64 directory_bytes,
                            std::uint32_t count, std::vector<PackArchiveEntry>& entries)
{
    // directory_bytes was bounded by max_pack_directory_bytes beforehand, so the cast to int
    // holds.
    juce::MemoryBlock directory(static_cast<size_t>(directory_bytes));
    if (directory_bytes > 0 && ! read_at(in, directory_start, directory.getData(), static_cast<int>(directory_bytes)))
        return "The zip directory is damaged";
    size_t pos = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        PackArchiveEntry entry;
        // The failing entry is not added; those read before it stay in entries.
        if (auto error = read_central_record(in, directory, pos, entry); error.isNotEmpty())
            return error;
        entries.push_back(entry);
    }
    // Exactly count records must fill the directory; bytes left over count as damage.
    if (pos != directory.getSize())
        return "The zip directory is damaged";

    // Entries lie one after another before the central directory and share no byte: overlapping
    // ones would let a small archive unpack the same compressed data many times over.
    auto by_start = entries;
    // Sorted by start, each entry must begin at or after the end of the one before and end at or
    // before the directory. Example: A spans 0 to 138, so B starting at 100 overlaps; two entries
    // with the same start always overlap, since every end lies past its start.
    std::stable_sort(by_start.begin(), by_start.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    juce::int64 free_from = 0;
    for (const auto& entry : by_start)
    {
        if (entry.start < free_from || entry.end > directory_start)
            return "Entry '" + entry.name + "' overlaps another";
        free_from = entry.end;
    }
    return {};
}

// The start of the file, up to a length, for the framework's reader.
class ArchiveView final : public juce::InputSource
{
public:
    ArchiveView(juce::File zip_file, juce::int64 length) : zip(std::move(zip_file)), bytes(length) {}

    juce::InputStream* createInputStream() override
    {
        auto in = std::make_unique<juce::FileInputStream>(zip);
        // The subregion starts at 0 and owns the file stream, deleting it with itself; a file that
        // will not open gives no stream.
        return in->openedOk() ? new juce::SubregionStream(in.release(), 0, bytes, true) : nullptr;
    }
    juce::InputStream* createInputStreamFor(const juce::String&) override { return nullptr; }
    // Combining file and length keeps views of different lengths on one file apart.
    juce::int64 hashCode() const override { return zip.hashCode64() ^ bytes; }

private:
    const juce::File zip;
    const juce::int64 bytes;
};
} // namespace pack_archive_cpp

PackArchive read_pack_archive(const juce::File& zip)
{
    using namespace pack_archive_cpp;
    PackArchive archive;
    juce::FileInputStream in(zip);
    // A file that cannot be opened leaves the directory missing.
    if (! in.openedOk())
        return archive;
    const auto file_size = in.getTotalLength();

    std::array<std::uint8_t, end_record_bytes> end_record {};
    const auto end_position = find_end_record(in, file_size, end_record.data());
    if (end_position < 0)
        return archive;
    // Offsets 4 and 6 give this disk's number and the directory's disk, 8 and 10 the entry counts
    // on this disk and in all; requiring zeros and equal counts accepts only single-disk archives.
    const auto count = u16(end_record.data() + 10);
    const auto directory_bytes = static_cast<juce::int64>(u32(end_record.data() + 12));
    const auto directory_start = static_cast<juce::int64>(u32(end_record.data() + 16));
    if (u16(end_record.data() + 4) != 0 || u16(end_record.data() + 6) != 0 || u16(end_record.data() + 8) != count ||
        directory_start + directory_bytes != end_position)
        return archive;
    // Refused before any of the directory is read, so a forged size cannot make either reader
    // allocate it.
    if (directory_bytes > max_pack_directory_bytes)
    {
        archive.directory = PackArchive::Directory::too_large;
        return archive;
    }
    archive.directory = PackArchive::Directory::found;
    // The view ends right after the end record, leaving out the comment.
    archive.archive_bytes = end_position + end_record_bytes;
    archive.damage = read_directory(in, directory_start, directory_bytes, count, archive.entries);
    return archive;
}

std::unique_ptr<juce::ZipFile> open_checked_archive(const juce::File& zip, const PackArchive& archive)
{
    // The framework looks for the end record from the end of what it sees and reads from the
    // directory's start to that end: ending the view at the checked record makes both the ones
    // checked, whatever the file holds after it.
    return std::make_unique<juce::ZipFile>(new pack_archive_cpp::ArchiveView(zip, archive.archive_bytes));
}

void ZipCrc::add(const void* data, size_t size) noexcept
{
    // Built once on first call; each entry is the reflected CRC of one byte value. Starting from
    // all ones and inverting in value gives the zip checksum: "123456789" yields 0xCBF43926.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            auto c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        state = table[(state ^ bytes[i]) & 0xffu] ^ (state >> 8);
}

} // namespace vlmr
