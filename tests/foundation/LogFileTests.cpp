/*
 * Tests the log file: the timestamp and host-tag formats, the header written when the log opens,
 * serial channels per instance, how error lines end, dropping of process-level lines while no
 * instance is open, trimming of an old file, and the file's location. Each fixture test starts
 * with the file deleted. It holds its Logging objects in an inner scope so the last one closes the
 * log, then reads the whole file back through log_lines. Lines are found by searching for fixed
 * text and compared by index, so most tests check the order of lines in the file.
 */
#include "foundation/LogFile.h"
#include "foundation/Logging.h"
#include "foundation/SimdSelfTest.h"
#include "support/LogLines.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <regex>

namespace vlmr
{
namespace log_file_tests_cpp
{

// Error lines end with one blank and exactly this run of 52 '#' characters.
const juce::String hashes = juce::String::repeatedString("#", 52);

using test::index_of_line_containing;
using test::log_text;

// Reads the whole log and drops empty lines, so header lines that follow one another in the file
// also sit at consecutive indexes here.
juce::StringArray log_lines()
{
    auto lines = juce::StringArray::fromLines(log_text());
    lines.removeEmptyStrings();
    return lines;
}

// Every test starts with no log file on disk and, as the tests hold their
// Logging objects in scope, with no LogFile alive.
class LogFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Deleting the file means each test reads only what its own session wrote, and the
        // small-file and large-file tests can seed their own old content.
        LogFile::location().deleteFile();
        // The folder must exist so the seeding tests can write the file directly, before any
        // Logging object opens it.
        ASSERT_TRUE(LogFile::location().getParentDirectory().createDirectory());
    }
};

TEST(LogFileFormat, TimestampHasDateTimeAndThreeDigitMilliseconds)
{
    // juce::Time counts months from zero, so 2 is March. Day and hour are not padded; minutes,
    // seconds and milliseconds are, so 42 ms gives .042.
    EXPECT_EQ(log_timestamp(juce::Time(2024, 2, 7, 9, 5, 3, 42)), "7 Mar 2024 9:05:03.042");
    EXPECT_EQ(log_timestamp(juce::Time(2023, 11, 31, 23, 59, 59, 999)), "31 Dec 2023 23:59:59.999");
    EXPECT_EQ(log_timestamp(juce::Time(2025, 0, 1, 0, 0, 0, 0)), "1 Jan 2025 0:00:00.000");
}

TEST(LogFileFormat, HostTagIsUpperCaseHexOfTheThirtyOneHash)
{
    // Computes h = 31*h + c over each character in 32-bit unsigned arithmetic, wrapping on
    // overflow, then formats it as upper-case hex.
    const auto reference_tag = [](const juce::String& text) {
        juce::uint32 hash = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            hash = 31u * hash + (juce::uint32)p.getAndAdvance();
        // Widening the uint32 to int64 keeps values at or above 2^31 positive, so the hex has no
        // minus sign.
        return juce::String::toHexString((juce::int64)hash).toUpperCase();
    };
    // An empty name hashes to 0, giving the tag "0".
    EXPECT_EQ(host_tag_for({}), "0");
    for (const juce::String host : { "Unknown", "Ableton Live 11", "REAPER", "Bitwig Studio", "pluginval" })
    {
        SCOPED_TRACE(host);
        EXPECT_EQ(host_tag_for(host), reference_tag(host));
    }
    // The hash overflows 32 bits for long names; the tag stays unsigned.
    EXPECT_FALSE(host_tag_for("Steinberg Cubase 13 Pro").startsWith("-"));
}

TEST_F(LogFileTest, HeaderLinesComeInOrderWithEmptyTagAndHostLineNamesTheTag)
{
    {
        // Channel -1 gives lines without a channel number, which the "(-1)" checks below confirm.
        const Logging logging(-1);
        logging.log("after the header");
    }
    const auto lines = log_lines();
    auto welcome = index_of_line_containing(lines, "Logfile for the audio plugin Brimvale by ");
    // At least 1, so that the banner line before the welcome line can be read.
    ASSERT_GE(welcome, 1);
    EXPECT_TRUE(lines[welcome - 1].startsWith("*****"));
    EXPECT_TRUE(lines[welcome + 1].startsWith("Log started: "));

    // Expected prefixes of the ten lines after "Log started", checked at index welcome + 2 + i:
    // Juce at +2, the three SIMD lines at +8 to +10 and Host at +11. Each of these lines carries
    // the empty tag "[]".
    const juce::StringArray prefixes { "Juce   : ", "Version: ", "Build  : ", "System : ", "CPU    : ",
                                       "Memory : ", "SIMD   : ", "SIMD   : ", "SIMD   : ", "Host   : " };
    for (int i = 0; i < prefixes.size(); ++i)
    {
        const auto& line = lines[welcome + 2 + i];
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.contains(" [] " + prefixes[i])) << "expected " << prefixes[i];
        EXPECT_FALSE(line.contains("(-1)"));
    }
    EXPECT_TRUE(lines[welcome + 2].endsWith("Juce   : " + juce::SystemStats::getJUCEVersion()));
    EXPECT_TRUE(lines[welcome + 3].endsWith("Version: Brimvale 1.3"));
    EXPECT_TRUE(lines[welcome + 8].endsWith("SIMD   : " + plugin_simd_variant_text()));
    EXPECT_TRUE(lines[welcome + 9].endsWith("SIMD   : " + cpu_simd_support_text()));
    EXPECT_TRUE(lines[welcome + 10].endsWith("SIMD   : " + simd_compatibility_text()));

    const auto& host_line = lines[welcome + 11];
    // The tag is whatever follows the last " referred to as " on the Host line; later lines must
    // carry the same text in their brackets.
    const auto host_tag = host_line.fromLastOccurrenceOf(" referred to as ", false, false);
    EXPECT_FALSE(host_tag.isEmpty());
    EXPECT_TRUE(host_line.contains(" referred to as "));

    // Matches a log_timestamp string, a bracketed upper-case hex tag and the message; group 1
    // captures the tag.
    const std::regex later_line(
        R"(^\d{1,2} [A-Z][a-z]{2} \d{4} \d{1,2}:\d{2}:\d{2}\.\d{3} \[([0-9A-F]+)\] after the header$)");
    std::smatch match;
    // Index +12 is the first line after the header, the one logged above.
    const auto later = lines[welcome + 12].toStdString();
    ASSERT_TRUE(std::regex_match(later, match, later_line)) << later;
    EXPECT_EQ(juce::String(match[1].str()), host_tag);
}

TEST_F(LogFileTest, InstancesGetSerialChannelsThatAreNeverReused)
{
    juce::String host;
    juce::String tag;
    int first_serial = 0;
    {
        // Each RegisterInstance construction takes the next serial as its channel and counts as
        // one open instance.
        auto first = std::make_unique<Logging>(Logging::RegisterInstance {});
        auto second = std::make_unique<Logging>(Logging::RegisterInstance {});
        auto third = std::make_unique<Logging>(Logging::RegisterInstance {});
        host = first->get_log_file().get_host_description();
        tag = first->get_log_file().get_host_tag();
        first_serial = first->get_channel();
        EXPECT_EQ(second->get_channel(), first_serial + 1);
        EXPECT_EQ(third->get_channel(), first_serial + 2);
        EXPECT_EQ(first->get_log_file().get_open_instances(), 3);

        // Built from an existing channel, this Logging writes under the second instance's number
        // without adding to the open count: the load of the fourth below still reports 3.
        const Logging member_of_second(second->get_channel());
        member_of_second.log("model line");

        second.reset();
        // The second's serial is free again but is not handed out; the fourth gets first + 3.
        const Logging fourth(Logging::RegisterInstance {});
        EXPECT_EQ(fourth.get_channel(), first_serial + 3);
    }
    {
        // The log closed with the last instance; a new one opens it again
        // without starting the serials anew.
        const Logging fifth(Logging::RegisterInstance {});
        EXPECT_EQ(fifth.get_channel(), first_serial + 4);
        EXPECT_EQ(fifth.get_log_file().get_open_instances(), 1);
    }

    // Serials carry on across log sessions, so the test reads them relative to the first one it
    // saw.
    const auto serial = [&](int offset) { return juce::String(first_serial + offset); };
    const auto lines = log_lines();
    // Matches the text right after "[tag] ", so the host tag and the message must both agree.
    const auto find = [&](const juce::String& text) {
        return index_of_line_containing(lines, "[" + tag + "] " + text);
    };
    const auto load_1 = find("Load instance (" + serial(0) + ") ... now 1 plugin(s) open in " + host);
    const auto load_3 = find("Load instance (" + serial(2) + ") ... now 3 plugin(s) open in " + host);
    const auto model = find("(" + serial(1) + ") model line");
    const auto close_2 = find("(" + serial(1) + ") Close instance ... now 2 plugin(s) open in " + host);
    const auto load_4 = find("Load instance (" + serial(3) + ") ... now 3 plugin(s) open in " + host);
    const auto close_4 = find("(" + serial(3) + ") Close instance ... now 2 plugin(s) open in " + host);
    const auto close_3 = find("(" + serial(2) + ") Close instance ... now 1 plugin(s) open in " + host);
    // The first instance, destroyed last, leaves 0 open.
    const auto close_1 = find("(" + serial(0) + ") Close instance ... now 0 plugin(s) open in " + host);
    const auto detach = find("Detach from " + host);
    const auto load_5 = find("Load instance (" + serial(4) + ") ... now 1 plugin(s) open in " + host);
    EXPECT_GE(load_1, 0);
    EXPECT_LT(load_1, load_3);
    EXPECT_LT(load_3, model);
    EXPECT_LT(model, close_2);
    EXPECT_LT(close_2, load_4);
    // Members are destroyed in reverse order: the fourth, then the third, then the first.
    EXPECT_LT(load_4, close_4);
    EXPECT_LT(close_4, close_3);
    EXPECT_LT(close_3, close_1);
    // Closing the last instance writes the detach line immediately, before the fifth instance
    // opens the log again.
    EXPECT_EQ(detach, close_1 + 1);
    EXPECT_LT(detach, load_5);
    // The load line has no channel part; the close line has one.
    EXPECT_TRUE(
        lines[load_1].endsWith("[" + tag + "] Load instance (" + serial(0) + ") ... now 1 plugin(s) open in " + host));
    // The fifth instance is again the last to close, so the file ends with a detach line.
    EXPECT_TRUE(lines[lines.size() - 1].endsWith("[" + tag + "] Detach from " + host));
}

TEST_F(LogFileTest, ErrorLinesEndWithOneBlankAndFiftyTwoHashes)
{
    {
        // Channel 7 appears as "(7)" on this instance's lines.
        const Logging logging(7);
        logging.log_error("cannot read patch");
        // Process-level lines use " STATIC " and "(-)" in place of the host tag and channel, and
        // "ERROR: " rather than "ERROR - "; they reach the file because an instance is open.
        log_static_error("uikit wave_display failed");
        log_static("OpenGL context attached");
    }
    const auto lines = log_lines();
    const auto instance_error = index_of_line_containing(lines, "ERROR - ");
    ASSERT_GE(instance_error, 0);
    EXPECT_TRUE(lines[instance_error].endsWith("] (7) ERROR - cannot read patch " + hashes));
    // Rules out a 53rd hash: the line ends with exactly one blank and 52.
    EXPECT_FALSE(lines[instance_error].endsWith("#" + hashes));

    const auto static_error = index_of_line_containing(lines, "ERROR: ");
    ASSERT_GE(static_error, 0);
    const std::regex static_error_line(
        R"(^\d{1,2} [A-Z][a-z]{2} \d{4} \d{1,2}:\d{2}:\d{2}\.\d{3} \[ STATIC \] \(-\) ERROR: uikit wave_display failed #{52}$)");
    EXPECT_TRUE(std::regex_match(lines[static_error].toStdString(), static_error_line)) << lines[static_error];

    const auto static_line = index_of_line_containing(lines, "OpenGL context attached");
    ASSERT_GE(static_line, 0);
    EXPECT_TRUE(lines[static_line].endsWith(" [ STATIC ] (-) OpenGL context attached"));
}

TEST_F(LogFileTest, ProcessLevelLinesWithoutAnyInstanceAreDropped)
{
    // No instance is open yet, so these two lines are dropped.
    log_static("written before any instance");
    log_static_error("error before any instance");
    {
        const Logging logging(-1);
    }
    log_static("written after the last instance");

    const auto text = log_text();
    // The detach line shows this test's session was written, so the missing lines were dropped.
    EXPECT_TRUE(text.contains("Detach from "));
    EXPECT_FALSE(text.contains("before any instance"));
    EXPECT_FALSE(text.contains("after the last instance"));
}

TEST_F(LogFileTest, LargeFileIsCutToItsTailAtALineBreakWhenOpened)
{
    juce::MemoryOutputStream lines;
    // Each old line is 39 characters (9 + 6 digits + 24), so the loop stops after 6411 lines at
    // 250029 bytes.
    for (int i = 0; lines.getDataSize() < 250000; ++i)
        lines << "old line " << juce::String(i).paddedLeft('0', 6) << " with some padding text\n";
    const auto old_content = lines.toString();
    // Seeds the file directly, before any Logging object opens it.
    ASSERT_TRUE(LogFile::location().replaceWithText(old_content, false, false, "\n"));

    {
        const Logging logging(-1);
    }

    const auto text = log_text();
    // The framework's banner begins with its own line break.
    const auto kept = text.upToFirstOccurrenceOf("\r\n*****", false, false);
    // At most max_initial_file_size characters survive. The lower bound allows fewer than 100 to
    // be lost, covering the partial line dropped at the cut.
    EXPECT_LE(kept.length(), (int)LogFile::max_initial_file_size);
    EXPECT_GT(kept.length(), (int)LogFile::max_initial_file_size - 100);
    // The cut keeps the break that ends the partial line, then whole old lines.
    EXPECT_TRUE(kept.startsWith("\nold line "));
    // Without its leading break, the kept text is an exact suffix of the old content.
    EXPECT_TRUE(old_content.endsWith(kept.substring(1)));
}

TEST_F(LogFileTest, SmallFileKeepsAllOfItsContent)
{
    const juce::String old_content = "a line of an earlier session\nanother line\n";
    ASSERT_TRUE(LogFile::location().replaceWithText(old_content, false, false, "\n"));
    {
        const Logging logging(-1);
    }
    // A file below the limit is kept whole, with the new session appended after it.
    EXPECT_TRUE(log_text().startsWith(old_content));
}

TEST(LogFileLocation, LiesInTheMakerFolderBesideTheDataFolder)
{
    const auto file = LogFile::location();
    EXPECT_EQ(file.getFileName(), "Brimvale_logfile.txt");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "Velmora");
    // The log's folder sits directly in XDG_CONFIG_HOME, so this test needs that variable set.
    EXPECT_EQ(file.getParentDirectory().getParentDirectory().getFullPathName(),
              juce::String(std::getenv("XDG_CONFIG_HOME")));
}

} // namespace log_file_tests_cpp
} // namespace vlmr
