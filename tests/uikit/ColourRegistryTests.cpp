/*
 * Tests for ColourRegistry, a table from names to ARGB values. Each test builds a registry, fills
 * it through set() or through read_text(), then checks lookup() and size(). The cases cover misses
 * on an empty or filled registry, the line syntax read() accepts, how an alias resolves at the
 * moment it is read, re-reading, growth to many names, the embedded colour text and the shared
 * instance. The EmbeddedColours fixture reads that text in SetUp, so each of its tests starts from
 * the same 90 entries.
 */
#include "uikit/ColourRegistry.h"
#include "uikit/Resources.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace colour_registry_tests_cpp
{
// The value lookup() returns for an unknown name once the registry holds any entry; an empty
// registry returns zero instead, as the first test shows.
constexpr juce::uint32 red = ColourRegistry::unknown_colour;

void read_text(ColourRegistry& registry, const char* text)
{
    // The last argument tells the stream not to copy the text, so the text must outlive the read,
    // which ends inside this call. strlen leaves out the terminator.
    juce::MemoryInputStream stream { text, std::strlen(text), false };
    registry.read(stream);
}

TEST(ColourRegistry, LookupOfAnEmptyRegistryIsTransparentAndOfAnUnknownNameRed)
{
    ColourRegistry registry;
    // An empty registry answers zero (fully transparent) rather than the unknown colour.
    EXPECT_EQ(registry.lookup("shade1"), 0x00000000u);

    registry.set("shade1", 0xff202020);
    EXPECT_EQ(registry.lookup("shade1"), 0xff202020u);
    // Names are case-sensitive, so Shade1 misses and gives the unknown colour.
    EXPECT_EQ(registry.lookup("Shade1"), red);
    EXPECT_EQ(registry.lookup("no_such_colour"), red);
}

// Each line is read after "shade1 = 0xff202020"; the result is what "x" becomes,
// or nothing when the line must be ignored.
TEST(ColourRegistry, LinesAreParsedByTheTextRules)
{
    struct Case
    {
        const char* line;
        std::optional<juce::uint32> x;
    };
    // Hex is accepted with a lower-case 0x prefix or with no prefix, and only with eight digits;
    // any other word is looked up as a name. A comment starts at # or //. Lines with extra tokens,
    // an empty side, a character such as @, or bytes outside ASCII in a name are dropped whole.
    const Case cases[] = {
        { "x = 0xff112233", 0xff112233u },
        { "x = ff202021", 0xff202021u },
        { "x=0x80ABCDEF", 0x80abcdefu },
        { "  x   =   shade1  ", 0xff202020u },
        { "x = shade1 # dimmer than shade2", 0xff202020u },
        { "x = shade1 // dimmer than shade2", 0xff202020u },
        { "x = 0XFF202020", red }, // upper-case prefix: a name, and an unknown one
        { "x = 0xff2020", red },   // six digits: a name too
        { "x = later_name", red }, // not defined yet
        { "x = 0xff20202g", red }, // not hexadecimal, so a name
        { "x = a = b", std::nullopt },
        { "x = sh@de", std::nullopt },
        { "x =", std::nullopt },
        { "= shade1", std::nullopt },
        { "x shade1", std::nullopt },
        { "# x = shade1", std::nullopt },
        { "// x = shade1", std::nullopt },
        { "x # = shade1", std::nullopt },
        { "my x = shade1", std::nullopt },
        { "x\xc3\xa4 = shade1", std::nullopt },
    };
    for (const auto& c : cases)
    {
        ColourRegistry registry;
        // Each case starts from a fresh registry holding only shade1, so a dropped line leaves
        // size() at 1.
        read_text(registry, "shade1 = 0xff202020\n");
        read_text(registry, c.line);

        SCOPED_TRACE(c.line);
        if (c.x)
            EXPECT_EQ(registry.lookup("x"), *c.x);
        else
            EXPECT_EQ(registry.size(), 1);
    }
}

TEST(ColourRegistry, AnAliasCopiesTheColourItFindsWhenRead)
{
    ColourRegistry registry;
    // CRLF line ends are accepted, and the last line needs no newline. a copies shade1 when a is
    // read, so the later redefinition of shade1 leaves a at 0xff202020. b names c before c exists
    // and stores the unknown colour. twice keeps its last value. shade1, a, b, c and twice give a
    // size of 5.
    read_text(registry, "shade1 = 0xff202020\r\n"
                        "a = shade1\r\n"
                        "shade1 = 0xff000000\r\n"
                        "b = c\r\n"
                        "c = 0xff123456\r\n"
                        "twice = 0xff000001\r\n"
                        "twice = 0xff000002");

    EXPECT_EQ(registry.lookup("shade1"), 0xff000000u);
    EXPECT_EQ(registry.lookup("a"), 0xff202020u);
    EXPECT_EQ(registry.lookup("b"), red);
    EXPECT_EQ(registry.lookup("twice"), 0xff000002u);
    EXPECT_EQ(registry.size(), 5);
}

TEST(ColourRegistry, ReadingAgainKeepsEntriesTheTextDoesNotRedefine)
{
    ColourRegistry registry;
    // Entries made by set() or by an earlier read survive a later read that does not mention them;
    // only kept_too is overwritten, by an alias to kept.
    registry.set("kept", 0xff010101);
    read_text(registry, "kept_too = 0xff020202\n");
    read_text(registry, "kept_too = kept\n");

    EXPECT_EQ(registry.lookup("kept"), 0xff010101u);
    EXPECT_EQ(registry.lookup("kept_too"), 0xff010101u);
}

TEST(ColourRegistry, HoldsManyMoreNamesThanItStartsWithSlotsFor)
{
    ColourRegistry registry;
    // 1000 names force the table to grow; the check below samples every 97th name (0, 97, …, 970).
    for (int i = 0; i < 1000; ++i)
        registry.set("c" + juce::String(i), static_cast<juce::uint32>(i));

    EXPECT_EQ(registry.size(), 1000);
    for (int i = 0; i < 1000; i += 97)
        EXPECT_EQ(registry.lookup("c" + juce::String(i)), static_cast<juce::uint32>(i));
}

class EmbeddedColours : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto text = EmbeddedResources::get_named("Colours_cpp");
        // A missing resource is a fatal failure in SetUp, so the test body does not run.
        ASSERT_NE(text.data, nullptr);
        juce::MemoryInputStream stream { text.data, static_cast<size_t>(text.size), false };
        registry.read(stream);
    }

    ColourRegistry registry;
};

TEST_F(EmbeddedColours, DefinesEveryNameWithItsColour)
{
    // 90 is the number of distinct names in the embedded text; adding, removing or merging names
    // changes it.
    EXPECT_EQ(registry.size(), 90);

    // Aliases are where order matters: each must find its target already defined.
    const std::pair<const char*, juce::uint32> table[] = {
        { "shade0", 0xff000000 },
        { "invisible", 0x00000000 },
        { "trans_dark", 0xc0202020 },
        { "alarm_red", 0xffff0000 },
        { "text_disabled", 0xff2d2d2d },
        { "text_normal", 0xffa2a2a2 },
        { "symb_disabled", 0xff2d2d2d },
        { "symb_on", 0xffb3b3b3 },
        { "progress_cancel", 0xffff9a36 },
        { "progress_bar", 0xff62ff22 },
        { "slider_selected_text", 0xff989ffa },
        { "slider_normal_text", 0xffa2a2a2 },
        { "atv_pie_clr", 0xff989ffa },
        { "mod_sel", 0xffe3c37c },
        { "mod_normal", 0xffb3b3b3 },
        { "remove_cross_hoovered", 0xffff7e79 },
        { "slider_sel_indicator", 0xff989ffa },
        { "panel_back_clr", 0xff131313 },
        { "popup_text_normal", 0xffa2a2a2 },
        { "popup_text_highlighted", 0xffb3b3b3 },
        { "popup_tick_clr", 0xff83ca3d },
        { "wave_3_clr_dim2", 0x4003aeff },
        { "curve_clr", 0xff989ffa },
        { "fade_grab_clr", 0xff535353 },
        { "alert_icon_clr", 0xff3d3d3d },
    };
    for (const auto& [name, argb] : table)
        EXPECT_EQ(registry.lookup(name), argb) << name;
}

TEST_F(EmbeddedColours, NamesOtherCodeAsksForButTheTextLacksShowRed)
{
    // None of these names is defined in the text, so each one falls back to the unknown colour.
    for (const auto* name : { "block_disabled_frame_clr", "atv_hoovered", "iris_pos_ring_clr", "grayed_out_label",
                              "popup_tick_inactive", "popup_tick_off" })
        EXPECT_EQ(registry.lookup(name), red) << name;
}

TEST_F(EmbeddedColours, ReadingTheTextAgainChangesNothing)
{
    const auto text = EmbeddedResources::get_named("Colours_cpp");
    juce::MemoryInputStream stream { text.data, static_cast<size_t>(text.size), false };
    // A second read redefines every name with the same value, so neither the count nor any colour
    // moves.
    registry.read(stream);

    EXPECT_EQ(registry.size(), 90);
    EXPECT_EQ(registry.lookup("mod_sel"), 0xffe3c37cu);
}

TEST(ColourRegistry, OneInstanceServesTheWholeProcess)
{
    // shared() hands back the same object on every call.
    EXPECT_EQ(&ColourRegistry::shared(), &ColourRegistry::shared());
}
} // namespace colour_registry_tests_cpp
} // namespace vlmr
