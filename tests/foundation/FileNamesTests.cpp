#include "foundation/FileNames.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace file_names_tests_cpp
{

TEST(RemoveIllegalFilenameChars, CleansCutsTrimsOrFallsBack)
{
    struct Case
    {
        juce::String name;
        juce::String expected;
    };
    const Case cases[] = {
        { "  a/b:c  ", "abc" },
        { "???", "PRESET" },
        { "\"#@,;:<>*^|?\\/", "PRESET" },
        { juce::String::repeatedString("k", 45), juce::String::repeatedString("k", 40) },
        { juce::String::repeatedString("k", 37) + "     tail", juce::String::repeatedString("k", 37) },
        { "My Kick 1", "My Kick 1" },
        { "", "PRESET" },
        { "   ", "PRESET" },
        // Control characters would make names that file systems and menus cannot show.
        { juce::String("Ki") + juce::String::charToString(0x07) + "ck\n\t", "Kick" },
        { juce::String("Ki") + juce::String::charToString(0x9b) + juce::String::charToString(0x85) + "ck", "Kick" },
        // A name from a file may be megabytes long; only its start is kept.
        { juce::String::repeatedString("k", 4 << 20), juce::String::repeatedString("k", 40) },
        // "." and ".." name folders, not files.
        { ".", "PRESET" },
        { " .. ", "PRESET" },
        { "/../", "PRESET" },
        { "..Kick", "..Kick" },
        { juce::CharPointer_UTF8("B\xc3\xa4ss"), juce::CharPointer_UTF8("B\xc3\xa4ss") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(remove_illegal_filename_chars(c.name, "PRESET"), c.expected) << c.name;
}

TEST(RemoveIllegalFilenameChars, DefaultNameIsTrimmed)
{
    EXPECT_EQ(remove_illegal_filename_chars("//", " Default "), "Default");
}

} // namespace file_names_tests_cpp
} // namespace vlmr
