#include "ScopedEnvironment.h"

#include "foundation/XdgOpenLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vlmr
{
namespace xdg_open_launcher_tests_cpp
{

// A PATH that holds only a stand-in xdg-open, which writes the number of its arguments and each
// argument on a line of its own into a log file, so a test sees the exact argument vector. Scripts
// are written with "\n" line ends: JUCE's default "\r\n" would break their "#!" line.
class FakeXdgOpen : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin().createDirectory());
        ASSERT_TRUE(work().createDirectory());
        environment.set("PATH", bin().getFullPathName().toStdString());
    }
    void TearDown() override { root.deleteRecursively(); }

    void install_fake()
    {
        const auto script = bin().getChildFile("xdg-open");
        ASSERT_TRUE(script.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + log().getFullPathName() +
                                               ".tmp'\n/bin/mv '" + log().getFullPathName() + ".tmp' '" +
                                               log().getFullPathName() + "'\n",
                                           false, false, "\n"));
        ASSERT_TRUE(script.setExecutePermission(true));
    }

    // The opener runs detached, so its log appears some time after open() returned.
    juce::String logged_arguments() const
    {
        for (int waited_ms = 0; waited_ms < 5000 && ! log().existsAsFile(); waited_ms += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return log().loadFileAsString().trimEnd();
    }

    juce::File bin() const { return root.getChildFile("bin"); }
    juce::File work() const { return root.getChildFile("work"); }
    juce::File log() const { return root.getChildFile("xdg-open.log"); }

    juce::File root = juce::File::createTempFile("launcher");
    test::ScopedEnvironment environment;
    XdgOpenLauncher launcher;
};

TEST_F(FakeXdgOpen, PassesTheTargetAsOneArgumentThatNoShellEverReads)
{
    install_fake();
    // Blanks, quotes and a command substitution: a shell would split the name or run `touch`.
    const auto target = work().getChildFile("Brimvale Manual 'x' $(touch pwned).pdf").getFullPathName();
    ASSERT_TRUE(juce::File(target).replaceWithText("manual"));

    EXPECT_EQ(launcher.open(target), "");
    EXPECT_EQ(logged_arguments(), "1\n" + target);
    EXPECT_FALSE(work().getChildFile("pwned").exists());
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
}

TEST_F(FakeXdgOpen, OpensAnExecutableFileWithoutRunningIt)
{
    install_fake();
    const auto program = work().getChildFile("Brimvale Manual.pdf");
    ASSERT_TRUE(program.replaceWithText("#!/bin/sh\ntouch '" + work().getChildFile("ran").getFullPathName() + "'\n",
                                        false, false, "\n"));
    ASSERT_TRUE(program.setExecutePermission(true));

    EXPECT_EQ(launcher.open(program.getFullPathName()), "");
    EXPECT_EQ(logged_arguments(), "1\n" + program.getFullPathName());
    EXPECT_FALSE(work().getChildFile("ran").exists());
}

TEST_F(FakeXdgOpen, PassesAWebAddressAsItIs)
{
    install_fake();
    EXPECT_EQ(launcher.open("https://velmora.audio/?a=1&b=2"), "");
    EXPECT_EQ(logged_arguments(), "1\nhttps://velmora.audio/?a=1&b=2");
}

TEST_F(FakeXdgOpen, AMissingOpenerIsToldToTheUser)
{
    const auto error = launcher.open("/tmp/Brimvale Manual.pdf");
    EXPECT_TRUE(error.contains("Brimvale Manual.pdf")) << error;
    EXPECT_TRUE(error.contains("xdg-open was not found")) << error;
}

TEST_F(FakeXdgOpen, AnOpenerThatCannotBeStartedIsToldToTheUser)
{
    // Executable, but no interpreter to run it: exec itself fails in the detached child.
    const auto script = bin().getChildFile("xdg-open");
    ASSERT_TRUE(script.replaceWithText("#!/nonexistent/interpreter\n"));
    ASSERT_TRUE(script.setExecutePermission(true));

    const auto error = launcher.open("/tmp/Brimvale Manual.pdf");
    EXPECT_TRUE(error.startsWith("Cannot open \"/tmp/Brimvale Manual.pdf\": ")) << error;
}

TEST_F(FakeXdgOpen, RelativeTargetsAndOptionLookalikesAreRefused)
{
    install_fake();
    for (const juce::String target : { "", "--version", "-h", "Brimvale Manual.pdf", ":nothing", "1http://x" })
        EXPECT_EQ(launcher.open(target), "Cannot open \"" + target + "\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(log().exists());
}

TEST_F(FakeXdgOpen, SearchesOnlyAbsolutePathFoldersInOrder)
{
    install_fake();
    const auto second = root.getChildFile("second");
    ASSERT_TRUE(second.createDirectory());
    ASSERT_TRUE(second.getChildFile("xdg-open").replaceWithText("#!/bin/sh\n", false, false, "\n"));
    ASSERT_TRUE(second.getChildFile("xdg-open").setExecutePermission(true));
    // A non-executable file of the name and a relative folder come first and are passed over.
    const auto plain = root.getChildFile("plain");
    ASSERT_TRUE(plain.createDirectory());
    ASSERT_TRUE(plain.getChildFile("xdg-open").replaceWithText("not a program"));
    environment.set("PATH",
                    ("bin:" + plain.getFullPathName() + ":" + second.getFullPathName() + ":" + bin().getFullPathName())
                        .toStdString());

    EXPECT_EQ(XdgOpenLauncher::find_xdg_open(), second.getChildFile("xdg-open").getFullPathName());
}

} // namespace xdg_open_launcher_tests_cpp
} // namespace vlmr
