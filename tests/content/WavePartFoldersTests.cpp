/*
 * Checks WavePartFolders: with_folder_first puts a folder first in a newline-separated history,
 * and holds_audio_file reports whether a folder directly contains a sample file.
 */
#include "content/WavePartFolders.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace wave_part_folders_tests_cpp
{
// History before the call, the folder added and the history expected.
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

INSTANTIATE_TEST_SUITE_P(
    Histories, RecentFolders,
    testing::Values(HistoryCase { "", "/a", "/a" }, HistoryCase { "/a\n/b\n/c", "/c", "/c\n/a\n/b" },
                    HistoryCase { "/a\n/b", "/a", "/a\n/b" }, HistoryCase { "/A\n/b", "/a", "/a\n/A\n/b" },
                    HistoryCase { "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "11", "11\n1\n2\n3\n4\n5\n6\n7\n8\n9" },
                    HistoryCase { "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", "12", "12\n1\n2\n3\n4\n5\n6\n7\n8\n9" },
                    HistoryCase { "/a\n\n/b", "/b", "/b\n/a\n" }));

// The extension matches in any case, only direct children count, and a missing path or a file
// gives false.
TEST(RecentFolders, OnlyAFolderHoldingASampleFileItselfCounts)
{
    auto root = juce::File::createTempFile("wave-folders");
    ASSERT_TRUE(root.createDirectory());
    const auto with_sample = root.getChildFile("with");
    const auto nested = root.getChildFile("nested");
    ASSERT_TRUE(with_sample.getChildFile("kick.WAV").create());
    ASSERT_TRUE(nested.getChildFile("deeper/kick.wav").create());
    ASSERT_TRUE(nested.getChildFile("notes.txt").create());
    EXPECT_TRUE(WavePartFolders::holds_audio_file(with_sample));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(nested));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(root.getChildFile("missing")));
    EXPECT_FALSE(WavePartFolders::holds_audio_file(with_sample.getChildFile("kick.WAV")));
    root.deleteRecursively();
}
} // namespace wave_part_folders_tests_cpp
} // namespace vlmr
