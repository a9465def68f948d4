#include "ScopedEnvironment.h"

#include "foundation/DataFolders.h"
#include "foundation/UserManual.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vlmr
{
namespace
{

class RecordingLauncher : public Launcher
{
public:
    juce::String open(const juce::String& target) override
    {
        opened.add(target);
        return answer;
    }

    juce::StringArray opened;
    juce::String answer;
};

// A fresh all-users folder and a user language of the test's choosing.
class ManualInstall : public testing::Test
{
protected:
    void SetUp() override
    {
        environment.set("XDG_DATA_HOME", root.getFullPathName().toStdString());
        environment.clear("LC_ALL");
        environment.clear("LC_MESSAGES");
        environment.set("LANG", "en_GB.UTF-8");
        ASSERT_TRUE(common_data_dir().createDirectory());
    }
    void TearDown() override { root.deleteRecursively(); }

    static void install(const juce::File& manual) { ASSERT_TRUE(manual.replaceWithText("%PDF-1.4")); }

    juce::File root = juce::File::createTempFile("manual");
    test::ScopedEnvironment environment;
    RecordingLauncher launcher;
};

TEST_F(ManualInstall, AGermanUserGetsTheHandbuch)
{
    environment.set("LANG", "de_DE.UTF-8");
    install(manual_file(true));
    install(manual_file(false));

    EXPECT_EQ(user_manual_file(), common_data_dir().getChildFile("Brimvale Handbuch.pdf"));
    EXPECT_EQ(open_user_manual(launcher), "");
    EXPECT_EQ(launcher.opened, juce::StringArray(manual_file(true).getFullPathName()));
}

TEST_F(ManualInstall, EveryOtherLanguageGetsTheEnglishManual)
{
    for (const char* lang : { "en_US.UTF-8", "fr_FR.UTF-8", "C", "dea_XX" })
    {
        environment.set("LANG", lang);
        EXPECT_EQ(user_manual_file(), common_data_dir().getChildFile("Brimvale Manual.pdf")) << lang;
    }
}

TEST(ManualLanguage, GermanIsNamedByItsTwoAndThreeLetterCodesInAnyCase)
{
    for (const char* code : { "de", "DE", "ger", "deu", "Deu" })
        EXPECT_TRUE(is_german_language(code)) << code;
    for (const char* code : { "", "en", "d", "deutsch", "nl", "de_DE" })
        EXPECT_FALSE(is_german_language(code)) << code;
}

TEST_F(ManualInstall, TheLaunchersComplaintReachesTheCaller)
{
    install(manual_file(false));
    launcher.answer = "Cannot open \"x\": xdg-open was not found, please install xdg-utils";
    EXPECT_EQ(open_user_manual(launcher), launcher.answer);
}

TEST_F(ManualInstall, OnlyARegularFileIsOpened)
{
    // Missing.
    EXPECT_EQ(open_user_manual(launcher), "");
    // A folder of the name.
    ASSERT_TRUE(manual_file(false).createDirectory());
    EXPECT_EQ(open_user_manual(launcher), "");
    ASSERT_TRUE(manual_file(false).deleteRecursively());
    // A link of the name, here to a program outside the folder.
    ASSERT_EQ(::symlink("/bin/sh", manual_file(false).getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ(open_user_manual(launcher), "");

    EXPECT_TRUE(launcher.opened.isEmpty());
}

} // namespace
} // namespace vlmr
