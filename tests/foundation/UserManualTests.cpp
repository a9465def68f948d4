/*
 * Tests how the user manual is chosen and opened. The locale picks a German or English PDF from
 * the all-users data folder, and opening goes through a Launcher whose answer is passed back to
 * the caller. RecordingLauncher stands in for the system opener, recording each target and
 * returning a set answer. The fixture sets XDG_DATA_HOME to a temporary path before creating the
 * common data folder, and fixes the language through LANG alone.
 */
#include "ScopedEnvironment.h"

#include "foundation/DataFolders.h"
#include "foundation/UserManual.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace vlmr
{
namespace user_manual_tests_cpp
{

class RecordingLauncher : public Launcher
{
public:
    juce::String open(const juce::String& target) override
    {
        opened.add(target);
        // Tests leave the answer empty, and open_user_manual then also returns empty, which means
        // it was opened.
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
        // Under the POSIX locale rules LC_ALL and LC_MESSAGES override LANG, so clearing them lets
        // LANG alone decide the language.
        environment.clear("LC_ALL");
        environment.clear("LC_MESSAGES");
        environment.set("LANG", "en_GB.UTF-8");
        ASSERT_TRUE(common_data_dir().createDirectory());
    }
    void TearDown() override { root.deleteRecursively(); }

    // Writes only a PDF header line, which is enough to make the manual an existing regular file.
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
    // An empty result means success, and the launcher got the German path.
    EXPECT_EQ(open_user_manual(launcher), "");
    EXPECT_EQ(launcher.opened, juce::StringArray(manual_file(true).getFullPathName()));
}

// The PDFs the build typeset, installed as the set-up script installs them.
TEST_F(ManualInstall, TheBuiltManualsAreInstalledAndOpenInTheUsersLanguage)
{
    // The typeset PDFs are taken from the folder named by BRIMVALE_FACTORY_DIR.
    const juce::File built(BRIMVALE_FACTORY_DIR);
    for (const bool german : { false, true })
    {
        const auto manual = manual_file(german);
        ASSERT_TRUE(built.getChildFile(manual.getFileName()).copyFileTo(manual)) << manual.getFileName();
        juce::MemoryBlock pdf;
        ASSERT_TRUE(manual.loadFileAsData(pdf));
        // More than 10000 bytes rules out a tiny placeholder such as the one install() writes.
        ASSERT_GT(pdf.getSize(), 10000u) << manual.getFileName();
        const std::string bytes(static_cast<const char*>(pdf.getData()), pdf.getSize());
        EXPECT_EQ(bytes.rfind("%PDF-1.", 0), 0u) << manual.getFileName();
        // %%EOF is looked for only in the last 8 bytes, so the trailer must sit at the very end of
        // the file.
        EXPECT_NE(bytes.find("%%EOF", bytes.size() - 8), std::string::npos) << manual.getFileName();
    }
    // The German and English builds must be different files.
    EXPECT_FALSE(manual_file(true).hasIdenticalContentTo(manual_file(false)));

    for (const char* lang : { "de_DE.UTF-8", "en_US.UTF-8" })
    {
        environment.set("LANG", lang);
        EXPECT_EQ(open_user_manual(launcher), "");
    }
    // There is one open per LANG value, German first and then English.
    EXPECT_EQ(launcher.opened.joinIntoString("\n"),
              manual_file(true).getFullPathName() + "\n" + manual_file(false).getFullPathName());
}

TEST_F(ManualInstall, EveryOtherLanguageGetsTheEnglishManual)
{
    // "dea_XX" starts with "de" but is not German, so the language code must match as a whole, not
    // as a prefix.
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
    // "de_DE" is rejected, so is_german_language takes a bare language code, not a full locale
    // name.
    for (const char* code : { "", "en", "d", "deutsch", "nl", "de_DE" })
        EXPECT_FALSE(is_german_language(code)) << code;
}

TEST_F(ManualInstall, TheLaunchersComplaintReachesTheCaller)
{
    install(manual_file(false));
    launcher.answer = "Cannot open \"x\": xdg-open was not found, please install xdg-utils";
    // The launcher's complaint is returned word for word.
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

    // None of the three cases reached the launcher.
    EXPECT_TRUE(launcher.opened.isEmpty());
}

} // namespace user_manual_tests_cpp
} // namespace vlmr
