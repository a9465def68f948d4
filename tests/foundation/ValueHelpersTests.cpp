/*
 * Tests the text and float-array helpers. to_string joins its arguments with single blanks,
 * converting numbers, texts and any type with a to_string member, and SHOW prefixes a value with
 * its variable name. array_to_var stores a float array as binary var data, and var_to_array reads
 * it back. Anything that is not a whole number of floats reads back as an empty array.
 */
#include "foundation/ValueHelpers.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace vlmr
{
namespace value_helpers_tests_cpp
{
struct Describable
{
    juce::String to_string() const { return "works"; }
};

TEST(ToString, ConvertsEachKindOfValue)
{
    EXPECT_EQ(to_string(0.1f), "0.1");
    EXPECT_EQ(to_string(1111), "1111");
    EXPECT_EQ(to_string("a string"), "a string");
    EXPECT_EQ(to_string(juce::String("a juce string")), "a juce string");
    EXPECT_EQ(to_string(Describable {}), "works");
    // Floats print in short form (1.1), while a double gets ten decimals (3.14 gives
    // 3.1400000000).
    EXPECT_EQ(to_string(1.1f, 2, 3.14), "1.1 2 3.1400000000");
    // A float of one third prints with six digits: 0.333333.
    EXPECT_EQ(to_string(-7LL, 42u, 1.0f / 3.0f), "-7 42 0.333333");
    EXPECT_EQ(to_string(), "");
}

TEST(ToString, KeepsBlanksAndEmptyTextsInPlace)
{
    EXPECT_EQ(to_string("ends in blank ", 1), "ends in blank  1");
    // An empty text still adds its separator, which leaves two blanks between "a" and "b".
    EXPECT_EQ(to_string("a", "", "b"), "a  b");
}

TEST(ToString, ShowNamesTheVariable)
{
    const float pi = 3.14f;
    EXPECT_EQ(SHOW(pi), "pi = 3.14");
}

TEST(FloatArrayVar, RoundTripsThroughAVar)
{
    const juce::Array<float> values { 3.0f, 4.0f, 5.0f };
    const auto stored = array_to_var(values);

    ASSERT_TRUE(stored.isBinaryData());
    // 3 floats at 4 bytes each make 12 bytes.
    EXPECT_EQ(stored.getBinaryData()->getSize(), 12u);
    EXPECT_EQ(var_to_array(stored), values);

    const auto empty = array_to_var({});
    ASSERT_TRUE(empty.isBinaryData());
    EXPECT_EQ(empty.getBinaryData()->getSize(), 0u);
    EXPECT_TRUE(var_to_array(empty).isEmpty());
}

// The stored form is what patch files and host blobs carry: 4 little-endian
// bytes per float, nothing else.
TEST(FloatArrayVar, StoresLittleEndianFloatsAndNothingElse)
{
    const auto stored = array_to_var({ 1.0f, -2.0f });
    const auto* block = stored.getBinaryData();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->getSize(), 8u);

    const auto* bytes = static_cast<const juce::uint8*>(block->getData());
    // The words read back are the bit patterns of 1.0f and -2.0f.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), 0x3f800000u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), 0xc0000000u);
}

TEST(FloatArrayVar, SurvivesATreeWrittenAsXmlAndReadBack)
{
    juce::Array<float> values;
    for (int i = 0; i < 10000; ++i)
        values.add(std::sin(static_cast<float>(i) * 0.01f) * 0.5f);

    juce::ValueTree tree { "test" };
    tree.setProperty("array", array_to_var(values), nullptr);
    const auto xml = tree.createXml();
    ASSERT_NE(xml, nullptr);
    // JUCE writes a binary var property as an attribute whose name carries the "base64:" prefix.
    EXPECT_TRUE(xml->hasAttribute("base64:array"));

    const auto restored = juce::ValueTree::fromXml(xml->toString());
    EXPECT_EQ(var_to_array(restored.getProperty("array")), values);
}

TEST(FloatArrayVar, AnythingButWholeFloatsReadsAsEmpty)
{
    const char six_bytes[6] = {};
    const juce::var cases[] = {
        juce::var(juce::MemoryBlock(six_bytes, sizeof(six_bytes))),
        juce::var(juce::MemoryBlock(six_bytes, 1)),
        juce::var(),
        juce::var(12),
        juce::var("3 4 5"),
    };
    for (const auto& value : cases)
        EXPECT_TRUE(var_to_array(value).isEmpty()) << value.toString();
}
} // namespace value_helpers_tests_cpp
} // namespace vlmr
