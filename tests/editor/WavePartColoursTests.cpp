/*
 * Checks the colours that wave_part_colours assigns to one wave part by flattening its entries
 * into a map keyed "widget.attribute", then compares chosen keys for an audible part, a silenced
 * part under solo and a part without a source; copy_buttons_from is checked for parts 1 to 3.
 */
#include "editor/WavePartColours.h"

#include <gtest/gtest.h>

#include <map>

namespace vlmr
{
namespace wave_part_colours_tests_cpp
{
// A later entry with the same widget and attribute replaces an earlier one, so the map's size
// counts distinct keys, e.g. widget "wv2_mute" with attribute "on_clr" becomes "wv2_mute.on_clr".
std::map<juce::String, juce::String> colours_of(int part, bool audible, bool any_solo, bool source_exists)
{
    std::map<juce::String, juce::String> by_key;
    for (const auto& c : wave_part_colours(part, audible, any_solo, source_exists))
        by_key[c.widget_id + "." + c.attribute] = c.colour;
    return by_key;
}

TEST(WavePartColours, AnAudiblePartShowsItsOwnColours)
{
    const auto c = colours_of(2, true, false, true);
    EXPECT_EQ(c.size(), 17u);
    EXPECT_EQ(c.at("clr_line_2.back_clr"), "wave_2_clr");
    EXPECT_EQ(c.at("wave2_wave1.text_clr"), "wave_2_clr");
    EXPECT_EQ(c.at("wave2_wave3.text_clr"), "wave_2_clr");
    EXPECT_EQ(c.at("wv2_mute.on_clr"), "dialog_red");
    EXPECT_EQ(c.at("body.text_clr"), "shade8");
    EXPECT_EQ(c.at("wave_2_src.text_clr"), "text_normal");
    EXPECT_EQ(c.at("wav_2_burger.off_clr"), "symb_on");
    EXPECT_EQ(c.at("wav_2_prev.off_clr"), "symb_on");
    EXPECT_EQ(c.at("wv2_gain.grab_clr"), "wave_2_clr");
    EXPECT_EQ(c.at("wv2_offset.bar_clr"), "wave_2_clr_dim2");
}

TEST(WavePartColours, ASilencedPartIsDimmedAndASoloNeutralisesTheMuteColour)
{
    const auto c = colours_of(1, false, true, true);
    // Part 1 has no copy button toward a part 0, matching copy_buttons_from(1), which yields only
    // wave1_wave2.
    EXPECT_EQ(c.count("wave1_wave0.text_clr"), 0u);
    for (auto key : { "clr_line_1.back_clr", "wave1_wave2.text_clr", "transient.text_clr", "wave_1_src.text_clr",
                      "wav_1_next.off_clr", "wv1_phase.bar_clr" })
        EXPECT_EQ(c.at(key), "shade4") << key;
    EXPECT_EQ(c.at("wv1_pitch.grab_clr"), "shade5");
    EXPECT_EQ(c.at("wv1_mute.on_clr"), "shade5");
    // An audible part without a source dims only its source text to shade4 among the keys checked
    // here, while its tail text keeps shade8.
    EXPECT_EQ(colours_of(3, true, false, false).at("wave_3_src.text_clr"), "shade4");
    EXPECT_EQ(colours_of(3, true, false, false).at("tail.text_clr"), "shade8");
}

TEST(WavePartColours, CopyButtonsPointAwayFromTheirPart)
{
    EXPECT_EQ(copy_buttons_from(1), juce::StringArray("wave1_wave2"));
    EXPECT_EQ(copy_buttons_from(2), juce::StringArray("wave2_wave1", "wave2_wave3"));
    EXPECT_EQ(copy_buttons_from(3), juce::StringArray("wave3_wave2"));
}
} // namespace wave_part_colours_tests_cpp
} // namespace vlmr
