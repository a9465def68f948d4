/*
 * Checks the pack-file rules and the listing of installed packs against a scratch folder. A pack
 * is an existing regular file ending in the exact _BrimvalePack suffix and .zip in any case. Its
 * name, the text before the first suffix, must serve as one visible folder name. Listing returns
 * each visible sub-folder of the packs folder in path order.
 */
#include "content/PackFile.h"
#include "content/PackList.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace pack_file_tests_cpp
{

struct PackFolder : testing::Test
{
    // The temp name is unused until the constructor makes it a folder; the destructor removes it
    // and everything in it without following links.
    PackFolder() { root.createDirectory(); }
    ~PackFolder() override { root.deleteRecursively(false); }

    const juce::File root { juce::File::createTempFile("pack-files") };
};

TEST_F(PackFolder, APackFileEndsInTheExactSuffixAndAZipExtensionOfAnyCase)
{
    const std::pair<const char*, bool> cases[] {
        { "Kicks_BrimvalePack.zip", true },
        { "Kicks_BrimvalePack.ZIP", true },
        { "Kicks_BrimvalePack_BrimvalePack.zip", true },
        { "_BrimvalePack.zip", true },
        { "Kicks_brimvalepack.zip", false },
        { "Kicks_BrimvalePack.tar", false },
        { "Kicks_BrimvalePack", false },
        { "Kicks.zip", false },
    };
    // Each file is created empty so that it exists as a regular file and only the name decides.
    for (const auto& [name, is_pack] : cases)
    {
        const auto file = root.getChildFile(name);
        file.create();
        EXPECT_EQ(is_pack_file(file), is_pack) << name;
    }
    const auto folder = root.getChildFile("Folder_BrimvalePack.zip");
    folder.createDirectory();
    EXPECT_FALSE(is_pack_file(folder));
    EXPECT_FALSE(is_pack_file(root.getChildFile("Missing_BrimvalePack.zip")));
    EXPECT_FALSE(is_pack_file({}));
}

TEST(PackName, IsTheTextBeforeTheFirstSuffixAndMustNameOneFolder)
{
    EXPECT_EQ(pack_name_of(juce::File("/in/Kicks_BrimvalePack.zip")), "Kicks");
    EXPECT_EQ(pack_name_of(juce::File("/in/Kicks_BrimvalePack_BrimvalePack.zip")), "Kicks");
    EXPECT_EQ(pack_file_name("Kicks"), "Kicks_BrimvalePack.zip");
    // Hidden names would install and never be listed; control characters (C1 too) garble menus.
    for (const auto* bad : { "", ".", "..", "a/b", "a\\b", "..\\..", "..Kicks", ".Kicks",
                             "Ki\x01"
                             "cks",
                             "Ki\x7f"
                             "cks",
                             "Ki\xc2\x85"
                             "cks" })
        EXPECT_FALSE(is_usable_pack_name(juce::CharPointer_UTF8(bad))) << bad;
    for (const auto* good : { "Kicks", "Kicks..", "Deep Kicks 2" })
        EXPECT_TRUE(is_usable_pack_name(good)) << good;
}

TEST_F(PackFolder, ListsEveryVisibleSubFolderInPathOrder)
{
    const auto packs = root.getChildFile("PACKS");
    // The packs folder does not exist yet, which lists as empty.
    EXPECT_TRUE(list_installed_packs(packs).isEmpty());

    for (const auto* name : { "b", "B", "a", ".hidden" })
        packs.getChildFile(name).createDirectory();
    packs.getChildFile("c_BrimvalePack.zip").create();

    juce::StringArray folders, names;
    for (const auto& pack : list_installed_packs(packs))
    {
        folders.add(pack.folder);
        names.add(pack.name);
    }
    // Path order is byte order, so upper-case B comes before a; the hidden folder and the loose
    // pack file are left out.
    EXPECT_EQ(names, juce::StringArray({ "B", "a", "b" }));
    const auto path = [&](const char* name) { return packs.getChildFile(name).getFullPathName(); };
    EXPECT_EQ(folders, juce::StringArray(path("B"), path("a"), path("b")));
}

} // namespace pack_file_tests_cpp
} // namespace vlmr
