/*
 * Repeats the part-colour checks and adds tests of WavePartFolders: with_folder_first turns a
 * newline-separated history and a new folder into the new history, and holds_audio_file decides
 * whether a folder directly contains a sample file. The history cases are table-driven through
 * RecentFolders, each comparing one whole result string; the folder test builds a small tree on
 * disk and removes it at the end.
 */
#include "editor/WavePartColours.h"
#include "editor/WavePartFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace vlmr
{
namespace
{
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
    EXPECT_EQ(c.count("wave1_wave0.text_clr"), 0u);
    for (auto key : { "clr_line_1.back_clr", "wave1_wave2.text_clr", "transient.text_clr", "wave_1_src.text_clr",
                      "wav_1_next.off_clr", "wv1_phase.bar_clr" })
        EXPECT_EQ(c.at(key), "shade4") << key;
    EXPECT_EQ(c.at("wv1_pitch.grab_clr"), "shade5");
    EXPECT_EQ(c.at("wv1_mute.on_clr"), "shade5");
    EXPECT_EQ(colours_of(3, true, false, false).at("wave_3_src.text_clr"), "shade4");
    EXPECT_EQ(colours_of(3, true, false, false).at("tail.text_clr"), "shade8");
}

TEST(WavePartColours, CopyButtonsPointAwayFromTheirPart)
{
    EXPECT_EQ(copy_buttons_from(1), juce::StringArray("wave1_wave2"));
    EXPECT_EQ(copy_buttons_from(2), juce::StringArray("wave2_wave1", "wave2_wave3"));
    EXPECT_EQ(copy_buttons_from(3), juce::StringArray("wave3_wave2"));
}

// stored is the newline-separated history before the call, folder the one just used, expected the
// whole history string after it.
struct HistoryCase
{
    const char* stored;
    const char* folder;
    const char* expected;
};

class RecentFolders : public testing::TestWithParam<HistoryCase>
{};

TEST_P(RecentFolders, PutsTheFolderFirstAndKeepsTen)
{
    EXPECT_EQ(WavePartFolders::with_folder_first(GetParam().stored, GetParam().folder), GetParam().expected);
}

// The cases show the rules: a folder already listed moves to the front, so "/a\n/b\n/c" with "/c"
// gives "/c\n/a\n/b"; matching is case-sensitive, so "/A" stays beside "/a"; at most ten entries
// are kept, so ten stored plus "11" drops "10", and twelve stored with "12" drops "10" and "11";
// an empty entry survives, as "/a\n\n/b" with "/b" gives "/b\n/a\n".
INSTANTIATE_TEST_SUITE_P(
    Histories, RecentFolders,
    testing::Values(HistoryCase { "", "/a", "/a" }, HistoryCase { "/a\n/b\n/c", "/c", "/c\n/a\n/b" },
                    HistoryCase { "/a\n/b", "/a", "/a\n/b" }, HistoryCase { "/A\n/b", "/a", "/a\n/A\n/b" },
                    HistoryCase { "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "11", "11\n1\n2\n3\n4\n5\n6\n7\n8\n9" },
                    HistoryCase { "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", "12", "12\n1\n2\n3\n4\n5\n6\n7\n8\n9" },
                    HistoryCase { "/a\n\n/b", "/b", "/b\n/a\n" }));

TEST(RecentFolders, OnlyAFolderHoldingASampleFileItselfCounts)
{
    // The temporary path is used as the root directory, and create() also makes the missing parent
    // folders "with", "nested" and "nested/deeper".
    auto root = juce::File::createTempFile("wave-folders");
    ASSERT_TRUE(root.createDirectory());
    const auto with_sample = root.getChildFile("with");
    const auto nested = root.getChildFile("nested");
    ASSERT_TRUE(with_sample.getChildFile("kick.WAV").create());
    ASSERT_TRUE(nested.getChildFile("deeper/kick.wav").create());
    ASSERT_TRUE(nested.getChildFile("notes.txt").create());
    // The upper-case ".WAV" extension still counts, a sample only in a subfolder does not, nor
    // does a text file, a missing folder, or a sample file passed in place of a folder.
    EXPECT_TRUE(WavePartFolders::holds_audio_file(with_sample));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(nested));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(root.getChildFile("missing")));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(with_sample.getChildFile("kick.WAV")));
    root.deleteRecursively();
}
} // namespace
} // namespace vlmr
