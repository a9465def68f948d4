#include "foundation/FolderListing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vlmr
{
namespace folder_listing_tests_cpp
{

juce::StringArray names_of(const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add(file.getFileName());
    names.sort(false);
    return names;
}

// The framework's own listing overruns its buffer on a name that is not valid UTF-8; such names
// never reach it, and neither do hidden entries or files that are no regular files.
TEST(FolderListing, ListsOnlyDecodableVisibleEntriesOfTheKindAsked)
{
    const auto folder = juce::File::createTempFile("listing");
    folder.createDirectory();
    folder.getChildFile("Kick.wav").replaceWithText("k");
    folder.getChildFile(".hidden.wav").replaceWithText("h");
    folder.getChildFile("Sub").createDirectory();
    folder.getChildFile(".HiddenSub").createDirectory();
    folder.getChildFile("Sub").createSymbolicLink(folder.getChildFile("LinkedSub"), true);
    folder.getChildFile("Kick.wav").createSymbolicLink(folder.getChildFile("Linked.wav"), true);
    juce::File("/dev/zero").createSymbolicLink(folder.getChildFile("Zero.wav"), true);
    ASSERT_EQ(mkfifo(folder.getChildFile("Fifo.wav").getFullPathName().toRawUTF8(), 0600), 0);
    const auto broken_name = folder.getFullPathName().toStdString() + "/Bad\xff\xfe.wav";
    std::ofstream(broken_name) << "b";
    ASSERT_EQ(mkdir((folder.getFullPathName().toStdString() + "/BadSub\xc3").c_str(), 0700), 0);

    EXPECT_EQ(names_of(list_folder(folder, FolderEntries::regular_files)), juce::StringArray("Kick.wav", "Linked.wav"));
    EXPECT_EQ(names_of(list_folder(folder, FolderEntries::folders)), juce::StringArray("LinkedSub", "Sub"));
    EXPECT_TRUE(list_folder(folder.getChildFile("missing"), FolderEntries::regular_files).isEmpty());

    std::filesystem::remove_all(folder.getFullPathName().toStdString());
}

} // namespace folder_listing_tests_cpp
} // namespace vlmr
