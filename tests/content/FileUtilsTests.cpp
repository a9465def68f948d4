/*
 * Tests the file helpers: wildcard matching and filtering, the audio extension list, sorted
 * listing of files and subfolders, stepping to neighbouring files, versioned names and the
 * regular-file check. The folder tests share a fixture that makes a fresh folder for each test and
 * deletes it afterwards; touch creates a file with its parent folders and returns its full path,
 * so results can be compared with path_of.
 */
#include "content/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vlmr
{
namespace file_utils_tests_cpp
{

class FileUtilsFolder : public testing::Test
{
protected:
    // getNonexistentChildFile picks a name not yet taken, so repeated and parallel runs each get
    // their own folder.
    void SetUp() override
    {
        // The runner's own temporary home: /tmp is shared by test processes running in parallel.
        root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("file_utils", "");
        ASSERT_TRUE(root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    // Returns the full path, the form in which the helpers report files.
    juce::String touch(const juce::String& relative_path)
    {
        const auto file = root.getChildFile(relative_path);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.create());
        return file.getFullPathName();
    }

    juce::String path_of(const juce::String& relative_path) const
    {
        return root.getChildFile(relative_path).getFullPathName();
    }

    juce::File root;
};

TEST(MatchesWildcard, ComparesEndingsIgnoringCase)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool expected;
    };
    // The cases show that endings compare without case, a pattern with or without a leading "*"
    // matches an ending ("wav" matches "kick.wav"), "*.*" also matches a name without extension,
    // ".aif" does not match ".aiff", and "**.wav" matches nothing here.
    const Case cases[] = {
        { "KICK.WAV", "*.wav", true },   { "kick.wave", ".wav", false }, { "kick.wav", ".WAV", true },
        { "anything", "*.*", true },     { "noext", "*.*", true },       { "kick.wav", "*.aif", false },
        { "kick.aiff", "*.aif", false }, { "kick.wav", "wav", true },    { "kick.wav", "**.wav", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches_wildcard(c.name, c.pattern), c.expected) << c.name << " " << c.pattern;
}

TEST(FilterByWildcards, KeepsOrderAndListsEachNameOnce)
{
    const juce::StringArray names { "b.wav", "a.txt", "c.WAV", "d.flac" };
    // Order follows the names, not the patterns; "c.WAV", matched by both "*.wav" and ".WAV",
    // appears once, and an empty pattern list keeps every name.
    EXPECT_EQ(filter_by_wildcards(names, { "*.wav", ".WAV", ".flac" }),
              juce::StringArray({ "b.wav", "c.WAV", "d.flac" }));
    EXPECT_EQ(filter_by_wildcards(names, {}), names);
}

TEST(AudioFileExtensions, SelectLoadableSamples)
{
    // The order of the list is part of the expectation.
    EXPECT_EQ(audio_file_extensions(), juce::StringArray({ ".wav", ".aiff", ".aif", ".flac", ".ogg", ".mp3", ".wmf" }));
    EXPECT_EQ(filter_by_wildcards({ "a.WAV", "b.txt", "c.aif", "d.Ogg" }, audio_file_extensions()),
              juce::StringArray({ "a.WAV", "c.aif", "d.Ogg" }));
}

TEST_F(FileUtilsFolder, ListsFilesSortedByCodePointWithoutHiddenOnes)
{
    touch("b10.wav");
    touch("b9.wav");
    touch("B.wav");
    touch(".hidden.wav");
    touch("sub/inner.wav");

    // Code-point order puts "B.wav" before lower-case names and "b10" before "b9"; ".hidden.wav"
    // is left out, and the sub-folder file comes only with recursion.
    EXPECT_EQ(list_files(root, false, true),
              juce::StringArray(path_of("B.wav"), path_of("b10.wav"), path_of("b9.wav")));
    EXPECT_EQ(list_files(root, true, true),
              juce::StringArray(path_of("B.wav"), path_of("b10.wav"), path_of("b9.wav"), path_of("sub/inner.wav")));
    // With recursion, the four visible wav files, the sub-folder's included.
    EXPECT_EQ(list_matching_files(root, true, { ".wav" }).size(), 4);
    EXPECT_TRUE(list_files(root.getChildFile("missing"), true, true).isEmpty());
}

TEST_F(FileUtilsFolder, ListsSubfoldersLevelByLevel)
{
    touch("b/deep/x.wav");
    touch("a/y.wav");
    touch(".hidden/z.wav");

    // Only top-level visible folders, sorted; ".hidden" is skipped.
    EXPECT_EQ(list_subfolders_sorted(root), juce::StringArray(path_of("a"), path_of("b")));

    juce::StringArray all;
    list_subfolders(root, true, all);
    // Level by level: a and b first, then b/deep, so the deeper folder comes after every top-level
    // one.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2], path_of("b/deep"));
}

TEST_F(FileUtilsFolder, RecursiveSubfolderListingSurvivesALinkToAnAncestor)
{
    touch("a/x.wav");
    // "a/loop" links back to root; the recursive listing must end with two entries instead of
    // following the link round.
    ASSERT_TRUE(root.createSymbolicLink(root.getChildFile("a/loop"), true));

    juce::StringArray all;
    list_subfolders(root, true, all);
    EXPECT_EQ(all.size(), 2);
}

TEST_F(FileUtilsFolder, StepsWrapRoundAndFallBackToTheFirstFile)
{
    const auto a = touch("a.wav");
    const auto b = touch("b.wav");
    const auto c = touch("c.wav");
    const auto text = touch("d.txt");
    const juce::StringArray wav { "*.wav" };

    // Stepping among the wav files in name order wraps: after c comes a, before a comes c, and -4
    // from a in a list of three lands on index (0 - 4) mod 3 = 2, c.
    EXPECT_EQ(next_file(a, wav), b);
    EXPECT_EQ(next_file(c, wav), a);
    EXPECT_EQ(previous_file(a, wav), c);
    EXPECT_EQ(step_file(a, wav, -4), c);
    // A file outside the filter, or a missing "A.wav", falls back to the first match, a; an empty
    // filter lets d.txt in, so after c comes it.
    EXPECT_EQ(next_file(text, wav), a);
    EXPECT_EQ(next_file(path_of("A.wav"), wav), a);
    EXPECT_EQ(next_file(c, {}), text);
}

TEST_F(FileUtilsFolder, StepWithoutNeighboursGivesThePathBack)
{
    const auto text = touch("only.txt");
    // With no matching neighbour, a missing folder or an empty path, the given path comes back
    // unchanged.
    EXPECT_EQ(next_file(text, { ".wav" }), text);
    EXPECT_EQ(next_file(path_of("missing/x.wav"), { ".wav" }), path_of("missing/x.wav"));
    EXPECT_EQ(next_file("", { ".wav" }), "");
}

TEST_F(FileUtilsFolder, VersionedNamesCountOnFromTrailingDigits)
{
    // Makes "Taken 2" taken, so "Taken" has to go on to 3.
    touch("Taken 2.Brimvale");

    struct Case
    {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        { "Kick.Brimvale", "Kick 2.Brimvale" },
        { "Taken.Brimvale", "Taken 3.Brimvale" },
        { "Kick 7.Brimvale", "Kick 8.Brimvale" },
        { "Kick12.Brimvale", "Kick13.Brimvale" },
        { "Kick 007.wav", "Kick 7.wav" },
        { "Kick", "Kick 2" },
        { "v1.2.wav", "v1.3.wav" },
        { "a: b.wav", "a: b 2.wav" },
    };
    // Traced: trailing digits before the extension are parsed and counted up from that number
    // until the name is free, keeping what comes before them, so "Kick 7" (taken by touch) gives 8
    // and "Kick 007" gives the free "Kick 7"; a name without digits starts at " 2".
    for (const auto& c : cases)
        EXPECT_EQ(versioned_file(touch(c.given)), path_of(c.expected)) << c.given;
}

TEST_F(FileUtilsFolder, VersionedNameDoesNotOverflowOnLongDigitRuns)
{
    // Fourteen digits lie beyond the 32-bit range; the count must still come out one higher.
    EXPECT_EQ(versioned_file(touch("Take 12345678901234.wav")), path_of("Take 12345678901235.wav"));
}

TEST_F(FileUtilsFolder, VersionedNameOfAFreeNameIsThatName)
{
    // A free name ending in digits comes back as it is; a free name without digits still gets "
    // 2".
    EXPECT_EQ(versioned_file(path_of("Kick 7.wav")), path_of("Kick 7.wav"));
    EXPECT_EQ(versioned_file(path_of("Kick.wav")), path_of("Kick 2.wav"));
}

TEST_F(FileUtilsFolder, OnlyRegularFilesCountAsRegularFiles)
{
    const auto file = touch("kick.wav");
    ASSERT_TRUE(juce::File(file).createSymbolicLink(root.getChildFile("link.wav"), true));
    // A named pipe that carries a wav name.
    ASSERT_EQ(::mkfifo(path_of("pipe.wav").toRawUTF8(), 0600), 0);
    touch("folder.wav/inner.wav");

    // A symbolic link to a regular file counts; a pipe, a folder, a missing file, a device, a
    // relative name and an empty path do not.
    EXPECT_TRUE(is_regular_file(file));
    EXPECT_TRUE(is_regular_file(path_of("link.wav")));
    for (const auto& path : { path_of("pipe.wav"), path_of("folder.wav"), path_of("missing.wav"),
                              juce::String("/dev/null"), juce::String("kick.wav"), juce::String() })
        EXPECT_FALSE(is_regular_file(path)) << path;
}

} // namespace file_utils_tests_cpp
} // namespace vlmr
