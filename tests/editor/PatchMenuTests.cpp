/*
 * Checks PatchMenu: the popup built from the factory folder, the user folder and the installed
 * packs, the actions of submenu items, and step_target, which picks the neighbouring patch. walk
 * flattens a PopupMenu into text lines so that a whole menu compares as one string, and head holds
 * the fixed items every menu opens with. Before each test the fixture wipes the factory, user and
 * pack folders and leaves only an INIT patch file. Afterwards it reinstalls the factory patches
 * for later tests.
 */
#include "editor/PatchMenu.h"
#include "foundation/DataFolders.h"
#include "support/FactoryPatches.h"
#include "widgets/LookAndFeel.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace patch_menu_tests_cpp
{
// The menu as text: items by their shown text, "---" for separators, sub-menus as
// "TITLE[a,b]".
juce::StringArray walk(const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    juce::PopupMenu::MenuItemIterator items(menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        // parse_menu_markers separates the markers the look and feel reads from the item text, and
        // only the shown part is compared.
        const auto shown = LookAndFeel::parse_menu_markers(item.text).shown;
        if (item.isSeparator)
            lines.add("---");
        else if (item.subMenu != nullptr)
            lines.add(shown + "[" + walk(*item.subMenu).joinIntoString(",") + "]");
        else
            lines.add(shown);
    }
    return lines;
}

// The fixed opening items: ten entries, three of them separators, before any part that depends on
// folders.
const juce::StringArray head {
    "SAVE", "LOAD PATCH ...",        "SAVE PATCH AS ...",         "---",         "INIT PATCH",
    "---",  "REVEAL USER PATCH DIR", "REVEAL RENDERED KICKS DIR", "OPEN MANUAL", "---"
};

class PatchMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (auto folder : { factory_patches_dir(), user_patches_dir(), packs })
            folder.deleteRecursively();
        patch(factory_patches_dir().getChildFile("INIT.Brimvale"));
    }
    // Instances made by later tests start from the installed INIT patch.
    void TearDown() override
    {
        for (auto folder : { factory_patches_dir(), user_patches_dir(), packs })
            folder.deleteRecursively();
        EXPECT_TRUE(test::install_factory_patches());
    }

    // Writes the text "patch" into the file; juce::File::create makes any missing parent folders
    // first.
    static void patch(const juce::File& file)
    {
        file.create();
        file.replaceWithText("patch");
    }

    // Joined, so that a failure prints the whole menu.
    static juce::String menu_lines(const juce::Array<juce::File>& pack_folders = {})
    {
        // Each pack folder becomes a PackInfo holding its full path and its folder name.
        juce::Array<PackInfo> installed_packs;
        for (const auto& folder : pack_folders)
            installed_packs.add({ folder.getFullPathName(), folder.getFileName() });
        // build gets an empty first argument here; only the pack list varies between tests.
        return walk(PatchMenu::build({}, installed_packs)).joinIntoString(" | ");
    }
    static juce::String lines(const juce::StringArray& tail)
    {
        auto all = head;
        all.addArray(tail);
        return all.joinIntoString(" | ");
    }

    juce::File packs = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("PACKS");
};

TEST_F(PatchMenuTest, WithoutPacksOneSeparatorLeadsToTheFactoryAndUserFolders)
{
    // Expected result: submenu titles are upper-cased, only files with the extension in any case
    // are listed, and the last dot's part is removed, so "a.b" keeps its inner dot. notes.txt and
    // the empty folder drop out, INIT at the top level gets no submenu, and %, [ ] and & show as
    // typed. B precedes a.b by code point.
    patch(factory_patches_dir().getChildFile("Deep/B.Brimvale"));
    patch(factory_patches_dir().getChildFile("Deep/a.b.Brimvale"));
    patch(factory_patches_dir().getChildFile("Deep/notes.txt"));
    factory_patches_dir().getChildFile("Empty").createDirectory();
    patch(factory_patches_dir().getChildFile("Punch/LOUD.BRIMVALE"));
    patch(user_patches_dir().getChildFile("50% [Kick] & more.Brimvale"));

    EXPECT_EQ(menu_lines(), lines({ "INSTALL PACK ...", "CREATE PACK ...", "---", "DEEP[B,a.b]", "PUNCH[LOUD]",
                                    "USER[50% [Kick] & more]" }));
}

TEST_F(PatchMenuTest, PacksShowTheirRevealItemAndOnlyThoseWithPatchesGetASubMenu)
{
    // Only "50% Kicks" has a patch under Patches; the other two packs give no submenu.
    patch(packs.getChildFile("50% Kicks/Patches/One.Brimvale"));
    packs.getChildFile("Empty Pack/Patches").createDirectory();
    packs.getChildFile("No Patches").createDirectory();

    EXPECT_EQ(menu_lines({ packs.getChildFile("50% Kicks"), packs.getChildFile("Empty Pack"),
                           packs.getChildFile("No Patches") }),
              lines({ "REVEAL PACKS DIR", "INSTALL PACK ...", "CREATE PACK ...", "---", "50% KICKS[One]", "---" }));
    // With only an empty pack, the pack separator and submenus vanish, but REVEAL PACKS DIR stays.
    EXPECT_EQ(menu_lines({ packs.getChildFile("Empty Pack") }),
              lines({ "REVEAL PACKS DIR", "INSTALL PACK ...", "CREATE PACK ...", "---" }));
}

TEST_F(PatchMenuTest, ChoosingAPatchItemLoadsItsFile)
{
    const auto file = user_patches_dir().getChildFile("Kick.Brimvale");
    patch(file);
    juce::File loaded;
    // The callback receives the file of the chosen item.
    const auto submenu =
        PatchMenu::build_submenu(user_patches_dir(), [&](const juce::File& chosen) { loaded = chosen; });
    juce::PopupMenu::MenuItemIterator items(submenu);
    ASSERT_TRUE(items.next());
    // Calling the item's action directly acts as a click.
    items.getItem().action();
    EXPECT_EQ(loaded, file);
}

struct StepCase
{
    const char* last_loaded; // relative to the factory folder; "" for none
    bool forward;
    const char* expected;
};

class PatchStepping : public PatchMenuTest, public testing::WithParamInterface<StepCase>
{};

TEST_P(PatchStepping, WalksTheFolderOfTheLastPatchWrappingAtTheEnds)
{
    for (auto name : { "A.Brimvale", "Z.Brimvale", "Caps.BRIMVALE", "Solo/Only.Brimvale" })
        patch(factory_patches_dir().getChildFile(name));
    const auto& c = GetParam();
    // An empty name means no last patch; otherwise the full path under the factory folder is used.
    const juce::String last = juce::String(c.last_loaded).isEmpty()
                                  ? juce::String()
                                  : factory_patches_dir().getChildFile(c.last_loaded).getFullPathName();
    // Worked cases: Z wraps forward to A and A wraps back to Z. Caps steps forward straight to Z,
    // so INIT is not a step target. With no last patch, forward gives Z and backward gives Caps,
    // the neighbours of INIT's place. A deleted last patch gives A either way, and a folder with
    // one patch steps onto itself.
    EXPECT_EQ(PatchMenu::step_target(last, c.forward), factory_patches_dir().getChildFile(c.expected));
}

// Sorted by code point: A, Caps, INIT, Z.
INSTANTIATE_TEST_SUITE_P(Cases, PatchStepping,
                         testing::Values(StepCase { "", true, "Z.Brimvale" }, StepCase { "", false, "Caps.BRIMVALE" },
                                         StepCase { "Z.Brimvale", true, "A.Brimvale" },
                                         StepCase { "A.Brimvale", false, "Z.Brimvale" },
                                         StepCase { "Caps.BRIMVALE", true, "Z.Brimvale" },
                                         StepCase { "Deleted.Brimvale", true, "A.Brimvale" },
                                         StepCase { "Deleted.Brimvale", false, "A.Brimvale" },
                                         StepCase { "Solo/Only.Brimvale", true, "Solo/Only.Brimvale" }));

} // namespace patch_menu_tests_cpp
} // namespace vlmr
