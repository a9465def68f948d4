#include "uikit/NamedColour.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace named_colour_tests_cpp
{
TEST(NamedColour, LooksUpAgainOnlyWhenItsNameChanges)
{
    ColourRegistry registry;
    registry.set("shade1", 0xff202020);
    registry.set("gold", 0xffe3c37c);

    NamedColour colour { "shade1", registry };
    EXPECT_EQ(colour.get(), 0xff202020u);

    registry.set("shade1", 0xff000000); // an unchanged name keeps its cached colour
    EXPECT_EQ(colour.get(), 0xff202020u);

    colour.name = "gold";
    EXPECT_EQ(colour.get(), 0xffe3c37cu);
    EXPECT_EQ(colour.colour(), juce::Colour(0xffe3c37c));

    colour.name = "no_such_colour";
    EXPECT_EQ(colour.get(), ColourRegistry::unknown_colour);
}

// Handles made before the editor reads its colours stay transparent until they
// are renamed: the editor therefore reads the colours before it builds widgets.
TEST(NamedColour, MadeWhileTheRegistryIsEmptyStaysTransparentUntilRenamed)
{
    ColourRegistry registry;
    NamedColour colour { "shade1", registry };
    registry.set("shade1", 0xff202020);

    EXPECT_EQ(colour.get(), 0x00000000u);

    colour.name = juce::String("shade") + "1"; // same text, different string: no new look-up needed
    EXPECT_EQ(colour.get(), 0x00000000u);

    colour.name = "shade2";
    colour.get();
    colour.name = "shade1";
    EXPECT_EQ(colour.get(), 0xff202020u);
}
} // namespace named_colour_tests_cpp
} // namespace vlmr
