#include "foundation/BinaryText.h"

#include <gtest/gtest.h>

#include <string>

namespace vlmr
{
namespace binary_text_tests_cpp
{

juce::MemoryBlock random_bytes(int count)
{
    juce::Random random(count);
    juce::MemoryBlock bytes(static_cast<size_t>(count));
    random.fillBitsRandomly(bytes.getData(), bytes.getSize());
    return bytes;
}

bool decode(const std::string& text, juce::MemoryBlock& dest)
{
    return decode_binary_text(text.data(), text.size(), dest);
}

// The framework's reader of the same text is the reference: whatever is accepted here must come
// out as the framework would read it.
TEST(BinaryText, ReadsWhatTheFrameworkWritesAsTheFrameworkReadsIt)
{
    for (const int count : { 0, 1, 2, 3, 4, 5, 6, 7, 1000, 65537 })
    {
        const auto bytes = random_bytes(count);
        const auto text = bytes.toBase64Encoding().toStdString();
        juce::MemoryBlock decoded("left over", 9);
        ASSERT_TRUE(decode(text, decoded)) << count;
        EXPECT_EQ(decoded, bytes) << count;
    }

    // Characters the framework skips, or reads as zero bits, and a text short of its count.
    const auto framework = [](const std::string& text) {
        juce::MemoryBlock block;
        block.fromBase64Encoding(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
        return block;
    };
    for (const std::string text : { "6.AB CD\nEF\tGH",
                                    "3.A\xc3\xa4"
                                    "BCD",
                                    "3.,-/:;<=>?@[\\]^_`A", "3.AB C" })
    {
        juce::MemoryBlock decoded;
        ASSERT_TRUE(decode(text, decoded)) << text;
        EXPECT_EQ(decoded, framework(text)) << text;
    }
}

// The framework would allocate whatever a count claims, and throw on a negative one.
TEST(BinaryText, RefusesCountsThatAreNoPlainNumberOrThatTheTextCannotFill)
{
    const std::string refused[] {
        "AAAA",            // no count
        "-1.AAAA",         // negative
        "+3.AAAA",         // not plain
        " 3.AAAA",         // not plain
        ".AAAA",           // empty count
        "4.AAAA",          // four characters hold three bytes
        "2147483647.AAAA", // claims two gigabytes
        "99999999999.AA",  // beyond int
        "3.A&#65;AA",      // an escape, which the framework never writes there
    };
    for (const auto& text : refused)
    {
        juce::MemoryBlock decoded("kept", 4);
        EXPECT_FALSE(decode(text, decoded)) << text;
        EXPECT_EQ(decoded, juce::MemoryBlock("kept", 4)) << text;
    }
}

} // namespace binary_text_tests_cpp
} // namespace vlmr
