/*
 * Tests two path helpers. translate_mac_path moves a path stored under the maker's shared folder
 * on either platform to the same place under this machine's folder and passes any other path
 * through unchanged. source_name_of reduces a path to a bare file name.
 */
#include "engine/PathTranslation.h"

#include "foundation/PlatformFolders.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace path_translation_tests_cpp
{

// Expected local root: the platform's common application data folder joined with the maker's
// folder name, as a full path.
juce::String maker_folder()
{
    return platform::common_app_data_folder().getChildFile("Velmora").getFullPathName();
}

TEST(PathTranslation, MovesForeignMakerFoldersIntoTheLocalOne)
{
    struct Case
    {
        const char* stored;
        const char* rest; // appended to the local maker folder
    };
    // The drive, folder and maker name match in any case, the rest keeps its case and spaces,
    // backslashes become forward slashes, and the bare folder maps to the root itself.
    const Case cases[] = {
        { "/Library/Application Support/Velmora/Packs/kick.wav", "/Packs/kick.wav" },
        { "C:\\ProgramData\\Velmora\\Packs\\kick.wav", "/Packs/kick.wav" },
        { "c:\\programdata\\VELMORA\\Brimvale\\PACKS\\Deep\\a b.wav", "/Brimvale/PACKS/Deep/a b.wav" },
        { "/Library/Application Support/Velmora", "" },
    };
    for (const auto& c : cases)
    {
        const auto result = translate_mac_path(c.stored);
        // The result always keeps the path exactly as it was stored, next to the translated one.
        EXPECT_EQ(result.stored_path, juce::String(c.stored));
        EXPECT_EQ(result.translated, maker_folder() + c.rest) << c.stored;
        EXPECT_TRUE(juce::File::isAbsolutePath(result.translated));
    }
}

TEST(PathTranslation, LeavesEveryOtherPathAsItIs)
{
    // A folder name that only begins with the maker's name does not match, and relative or empty
    // paths pass through.
    for (const char* path : { "/Users/me/kick.wav", "/Library/Application Support/VelmoraOld/kick.wav",
                              "D:\\Samples\\kick.wav", "C:\\ProgramData\\Other\\kick.wav", "kick.wav", "" })
    {
        const auto result = translate_mac_path(path);
        EXPECT_EQ(result.translated, juce::String(path));
        EXPECT_EQ(result.stored_path, juce::String(path));
    }
}

TEST(PathTranslation, NamePartDropsFoldersOfEitherPlatformAndTheExtension)
{
    // The extension is cut at the last dot unless that dot starts the name, and a trailing
    // separator leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        { "C:\\Samples\\kick.wav", "kick" },
        { "/home/me/kick.wav", "kick" },
        { "/home/me\\mixed/deep.kick.aiff", "deep.kick" },
        { ".hidden", ".hidden" },
        { "/x/.hidden", ".hidden" },
        { "noext", "noext" },
        { "/x/folder/", "" },
        { "", "" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(source_name_of(path), juce::String(name)) << path;
}

} // namespace path_translation_tests_cpp
} // namespace vlmr
