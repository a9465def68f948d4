/*
 * Checks where the application keeps its per-user and shared data, which of those folders the path
 * functions create on disk, and how the settings file is written, read back and shared by two
 * instances. It also checks how the platform layer reads the XDG folder and locale variables. The
 * fixture points both XDG folders into a temporary root that nothing has touched yet, so paths and
 * created entries can be compared exactly.
 */
#include "ScopedEnvironment.h"

#include "foundation/DataFolders.h"
#include "foundation/PlatformFolders.h"
#include "foundation/SettingsFile.h"
#include "identifiers/SettingsKeys.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace data_folders_tests_cpp
{

// Points the per-user and all-users application-data folders at two fresh,
// empty folders, so a test sees exactly what the functions create.
class FreshDataFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        // The root must exist as a folder, but the config and share folders below it are left
        // absent, so only the functions under test can create them.
        ASSERT_TRUE(root.createDirectory());
        environment.set("XDG_CONFIG_HOME", user_root().getFullPathName().toStdString());
        environment.set("XDG_DATA_HOME", common_root().getFullPathName().toStdString());
    }
    void TearDown() override { root.deleteRecursively(); }

    juce::File user_root() const { return root.getChildFile("config"); }
    juce::File common_root() const { return root.getChildFile("share"); }

    // Lists every file and folder under the root recursively, as paths relative to it. The list is
    // sorted case-sensitively so it can be compared with a fixed list whatever order the iterator
    // yields.
    juce::StringArray everything_below_root() const
    {
        juce::StringArray paths;
        for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*", juce::File::findFilesAndDirectories))
            paths.add(entry.getFile().getRelativePathFrom(root));
        paths.sort(false);
        return paths;
    }

    // A unique temporary path that does not exist yet; SetUp makes it a folder and TearDown
    // deletes it with everything below it.
    juce::File root = juce::File::createTempFile("data-folders");
    test::ScopedEnvironment environment;
};

TEST_F(FreshDataFolders, PathsAreNamedAfterMakerAndProduct)
{
    EXPECT_EQ(user_data_dir(), user_root().getChildFile("Velmora/Brimvale"));
    EXPECT_EQ(common_data_dir(), common_root().getChildFile("Velmora/Brimvale"));
    EXPECT_EQ(rendered_kicks_dir(), user_data_dir().getChildFile("Rendered Kicks"));
    EXPECT_EQ(user_patches_dir(), user_data_dir().getChildFile("User Patches"));
    EXPECT_EQ(packs_dir(), common_data_dir().getChildFile("PACKS"));
    EXPECT_EQ(factory_patches_dir(), common_data_dir().getChildFile("Factory Patches"));
    EXPECT_EQ(init_patch_file(), common_data_dir().getChildFile("Factory Patches/INIT.Brimvale"));
    EXPECT_EQ(init_patch_name(), "INIT");
    EXPECT_EQ(manual_file(true), common_data_dir().getChildFile("Brimvale Handbuch.pdf"));
    EXPECT_EQ(manual_file(false), common_data_dir().getChildFile("Brimvale Manual.pdf"));
    EXPECT_EQ(settings_file_location(), user_data_dir().getChildFile("Brimvale.settings"));
}

// Every other path function must leave the disk unchanged, so the first check expects an empty
// root. Only the two user folders get made, and making them also makes each missing parent from
// config down to Brimvale.
TEST_F(FreshDataFolders, OnlyTheUserFoldersForPatchesAndKicksAreCreated)
{
    user_data_dir();
    common_data_dir();
    packs_dir();
    factory_patches_dir();
    init_patch_file();
    manual_file(true);
    settings_file_location();
    EXPECT_TRUE(everything_below_root().isEmpty()) << everything_below_root().joinIntoString(", ");

    rendered_kicks_dir();
    user_patches_dir();
    const juce::StringArray expected { "config", "config/Velmora", "config/Velmora/Brimvale",
                                       "config/Velmora/Brimvale/Rendered Kicks",
                                       "config/Velmora/Brimvale/User Patches" };
    EXPECT_EQ(everything_below_root(), expected) << everything_below_root().joinIntoString(", ");
    EXPECT_TRUE(rendered_kicks_dir().isDirectory());
    EXPECT_TRUE(user_patches_dir().isDirectory());
}

// A second call on an existing folder must neither recreate nor empty it: the file put there
// survives.
TEST_F(FreshDataFolders, ExistingFolderIsReturnedUntouched)
{
    const auto kicks = rendered_kicks_dir();
    ASSERT_TRUE(kicks.getChildFile("kick.wav").replaceWithText("RIFF"));
    EXPECT_EQ(rendered_kicks_dir(), kicks);
    EXPECT_TRUE(kicks.getChildFile("kick.wav").existsAsFile());
}

// When a plain file already has the folder's name, the call still returns that path and leaves the
// file and its contents alone, so the result is not always a directory.
TEST_F(FreshDataFolders, PlainFileInTheWayStillGivesThePath)
{
    ASSERT_TRUE(user_data_dir().createDirectory());
    const auto blocker = user_data_dir().getChildFile("User Patches");
    ASSERT_TRUE(blocker.replaceWithText("not a folder"));
    EXPECT_EQ(user_patches_dir(), blocker);
    EXPECT_TRUE(blocker.existsAsFile());
    EXPECT_EQ(blocker.loadFileAsString(), "not a folder");
}

// No save call follows setValue, and the file is parsed at once in the framework's
// PROPERTIES/VALUE layout, so setValue itself must have written the value.
TEST_F(FreshDataFolders, SettingIsOnDiskBeforeTheCallReturns)
{
    juce::PropertiesFile settings(settings_file_location(), settings_file_options());
    settings.setValue(SettingsKeys::DEFAULT_UI_SCALE, 1.5);

    const auto xml = juce::parseXML(settings_file_location());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PROPERTIES");
    const auto* value = xml->getChildByAttribute("name", "DEFAULT_UI_SCALE");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getDoubleAttribute("val"), 1.5);
}

// The upper-case keys find names stored in other cases. The defaults true and 1.0 differ from the
// stored 0 and 2.0, so a missed key would show.
TEST_F(FreshDataFolders, KeysMatchWithoutRegardToCase)
{
    ASSERT_TRUE(user_data_dir().createDirectory());
    ASSERT_TRUE(settings_file_location().replaceWithText(
        R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="show_tooltips" val="0"/><VALUE name="Default_Ui_Scale" val="2.0"/></PROPERTIES>)"));

    juce::PropertiesFile settings(settings_file_location(), settings_file_options());
    EXPECT_FALSE(settings.getBoolValue(SettingsKeys::SHOW_TOOLTIPS, true));
    EXPECT_EQ(settings.getDoubleValue(SettingsKeys::DEFAULT_UI_SCALE, 1.0), 2.0);

    // Writing under the upper-case key replaces the stored entry instead of adding a second one.
    settings.setValue(SettingsKeys::SHOW_TOOLTIPS, true);
    const auto xml = juce::parseXML(settings_file_location());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 2);
}

// Each instance holds its own copy of the values, so the second sees the first one's write only
// after reload.
TEST_F(FreshDataFolders, ReloadTakesUpWhatAnotherInstanceWrote)
{
    juce::PropertiesFile first(settings_file_location(), settings_file_options());
    juce::PropertiesFile second(settings_file_location(), settings_file_options());
    first.setValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, true);
    EXPECT_FALSE(second.getBoolValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, false));
    second.reload();
    EXPECT_TRUE(second.getBoolValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, false));
}

TEST(PlatformFolders, XdgFoldersFallBackToTheHomeFolder)
{
    test::ScopedEnvironment environment;
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // With both variables unset, the folders fall back to .config and .local/share in the home
    // folder.
    environment.clear("XDG_CONFIG_HOME");
    environment.clear("XDG_DATA_HOME");
    EXPECT_EQ(platform::user_app_data_folder(), home.getChildFile(".config"));
    EXPECT_EQ(platform::common_app_data_folder(), home.getChildFile(".local/share"));

    // A relative value is not a valid XDG folder and is ignored.
    environment.set("XDG_CONFIG_HOME", "relative/config");
    // An empty value is ignored just like the relative one.
    environment.set("XDG_DATA_HOME", "");
    EXPECT_EQ(platform::user_app_data_folder(), home.getChildFile(".config"));
    EXPECT_EQ(platform::common_app_data_folder(), home.getChildFile(".local/share"));

    // An absolute value is taken as it stands.
    environment.set("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(platform::user_app_data_folder(), juce::File("/srv/config"));
}

TEST(PlatformFolders, LanguageCodeComesFromTheFirstLocaleVariableSet)
{
    struct Case
    {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* expected;
    };
    // The cases show LC_ALL before LC_MESSAGES before LANG, an empty value counting as unset (sr),
    // the code lower-cased (DE_de gives de), a bare code accepted (pt), and C or POSIX giving en.
    // A POSIX LC_ALL still wins over LANG de_DE, so the first variable set decides even when it
    // names no language.
    const Case cases[] = {
        { "de_DE.UTF-8", nullptr, nullptr, "de" }, { nullptr, "fr_FR", "de_DE.UTF-8", "fr" },
        { nullptr, nullptr, "de_AT.UTF-8", "de" }, { "", "", "sr_RS@latin", "sr" },
        { "DE_de", nullptr, nullptr, "de" },       { nullptr, nullptr, "pt", "pt" },
        { nullptr, nullptr, "C.UTF-8", "en" },     { "POSIX", nullptr, "de_DE", "en" },
        { nullptr, nullptr, nullptr, "en" },
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh environment, and a null entry clears the variable, so values from
        // the process or an earlier case cannot leak in.
        test::ScopedEnvironment environment;
        const auto apply = [&](const char* name, const char* value) {
            if (value != nullptr)
                environment.set(name, value);
            else
                environment.clear(name);
        };
        apply("LC_ALL", c.lc_all);
        apply("LC_MESSAGES", c.lc_messages);
        apply("LANG", c.lang);
        EXPECT_EQ(platform::user_language_code(), c.expected)
            << (c.lc_all ? c.lc_all : "-") << " / " << (c.lc_messages ? c.lc_messages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace data_folders_tests_cpp
} // namespace vlmr
