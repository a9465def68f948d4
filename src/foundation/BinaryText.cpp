#include "foundation/BinaryText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vlmr
{

namespace binary_text_cpp
{
constexpr int bits_per_character = 6;
constexpr int max_count_digits = 10;
constexpr int skipped = -1;

// The framework's decoding: characters from '+' to 'z' map through its table (those that are not
// in the alphabet count as zero bits), all others are skipped. Bytes of characters beyond ASCII
// are skipped one by one, as the framework skips the whole character.
constexpr std::array<std::int8_t, 256> make_decoding_table()
{
    constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::array<std::int8_t, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = c >= '+' && c <= 'z' ? 0 : skipped;
    for (int i = 0; alphabet[i] != 0; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto decoding_table = make_decoding_table();

// The count before the dot, or -1 when it is no plain decimal number within int's range.
juce::int64 read_count(const char* text, const char* dot)
{
    const auto digits = dot - text;
    if (digits < 1 || digits > max_count_digits)
        return -1;
    juce::int64 count = 0;
    for (const char* c = text; c != dot; ++c)
    {
        if (*c < '0' || *c > '9')
            return -1;
        count = count * 10 + (*c - '0');
    }
    return count <= std::numeric_limits<int>::max() ? count : -1;
}
} // namespace binary_text_cpp

bool decode_binary_text(const char* text, std::size_t length, juce::MemoryBlock& dest)
{
    using namespace binary_text_cpp;
    const auto* const end = text + length;
    const auto* const dot = static_cast<const char*>(std::memchr(text, '.', length));
    if (dot == nullptr || std::memchr(text, '&', length) != nullptr)
        return false;
    const auto count = read_count(text, dot);
    const auto characters = static_cast<juce::int64>(end - dot - 1);
    if (count < 0 || count * 8 > characters * bits_per_character)
        return false;

    juce::MemoryBlock block(static_cast<std::size_t>(count), true);
    auto* const out = static_cast<std::uint8_t*>(block.getData());
    const auto size = static_cast<std::size_t>(count);
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char* c = dot + 1; c != end && written < size; ++c)
    {
        const auto value = decoding_table[static_cast<unsigned char>(*c)];
        if (value == skipped)
            continue;
        bits |= static_cast<std::uint32_t>(value) << held;
        held += bits_per_character;
        if (held >= 8)
        {
            out[written++] = static_cast<std::uint8_t>(bits);
            bits >>= 8;
            held -= 8;
        }
    }
    // The framework writes the bits of a last, partly filled byte too.
    if (written < size && held > 0)
        out[written] = static_cast<std::uint8_t>(bits);
    dest = std::move(block);
    return true;
}

} // namespace vlmr
