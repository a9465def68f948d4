#include "uikit/Resources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace vlmr
{
namespace
{
TEST(EmbeddedResources, NullEmptyAndUnknownNamesFindNothing)
{
    for (const char* name : { static_cast<const char*>(nullptr), "", "no_such_resource", "named_colours.txt" })
    {
        const auto resource = EmbeddedResources::get_named(name);
        EXPECT_EQ(resource.data, nullptr);
        EXPECT_EQ(resource.size, 0);
    }
}

// "oB" hashes like "na" (31 * 'o' + 'B' == 31 * 'n' + 'a'), so this name shares
// the hash of "named_colours_txt" without being it.
TEST(EmbeddedResources, ANameThatOnlySharesAHashFindsNothing)
{
    ASSERT_NE(EmbeddedResources::get_named("named_colours_txt").data, nullptr);

    const auto impostor = EmbeddedResources::get_named("oBmed_colours_txt");
    EXPECT_EQ(impostor.data, nullptr);
    EXPECT_EQ(impostor.size, 0);
}

TEST(EmbeddedResources, NamedColoursTextIsEmbedded)
{
    const auto text = EmbeddedResources::get_named("named_colours_txt");
    ASSERT_NE(text.data, nullptr);
    EXPECT_TRUE(juce::String::fromUTF8(text.data, text.size).startsWith("# named colours"));
}

TEST(EmbeddedResources, UiFontIsAUsableTrueTypeFont)
{
    const auto font = EmbeddedResources::get_named("barlowreg_ttf");
    ASSERT_NE(font.data, nullptr);
    ASSERT_GT(font.size, 4);
    const unsigned char sfnt_version[] = { 0x00, 0x01, 0x00, 0x00 };
    EXPECT_EQ(std::memcmp(font.data, sfnt_version, sizeof(sfnt_version)), 0);

    const auto typeface = juce::Typeface::createSystemTypefaceFor(font.data, static_cast<size_t>(font.size));
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "Barlow");
    EXPECT_GT(juce::Font(typeface).getStringWidthFloat("Brimvale"), 0.0f);
}
} // namespace
} // namespace vlmr
