/*
 * Loads and closes one instance through the VST3 host, then checks the log file the plug-in
 * writes. Only the text appended since the test began is split into lines. The header lines must
 * follow the welcome line one directly after another. The instance's own lines are found by its
 * serial and must come in load, loaded-as, timestamp and close order, with the detach line last.
 * The self-test summary is searched in the whole file and must appear exactly once.
 */
#include "host/EditorHostSupport.h"
#include "host/PluginHost.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace log_file_host_tests_cpp
{

TEST(LogFileHost, LoadingAndClosingAnInstanceWritesHeaderAndInstanceLines)
{
    // Earlier tests of this runner may have written to the log already.
    const auto start = plugin_log_file().getSize();
    {
        // The inner scope destroys the instance and the host before the log is read, so the close
        // and detach lines are already written.
        PluginHost host;
        auto instance = host.load(48000.0, 256);
        ASSERT_NE(instance, nullptr);
        PluginHost::process(*instance, 256);
    }

    ASSERT_TRUE(plugin_log_file().existsAsFile());
    const auto text = plugin_log_file().loadFileAsString();
    // getSize counts bytes while substring counts characters, so the byte offset works as a
    // character index only on single-byte text.
    auto lines = juce::StringArray::fromLines(text.substring((int)start)); // the log is ASCII
    // Blank lines are dropped so that the next-line checks below compare neighbouring entries with
    // text.
    lines.removeEmptyStrings();

    const auto welcome = index_of_line_containing(lines, "Logfile for the audio plugin Brimvale by ");
    ASSERT_GE(welcome, 0);
    ASSERT_TRUE(lines[welcome + 1].startsWith("Log started: "));
    int at = welcome + 1;
    for (const juce::String header :
         { "] Juce   : JUCE v", "] Version: Brimvale 1.3", "] Build  : ", "] System : ", "] CPU    : ", "] Memory : ",
           "] SIMD   : Plugin variant expects CPU with SSE", "] SIMD   : CPU supports SIMD with ",
           "] SIMD   : CPU is compatible with the plugin variant.", "] Host   : " })
    {
        // Each search starts at the previous header and must land on the line right after it, so
        // no other line may sit between headers; with the welcome line at 5, the JUCE line must be
        // at 7 and the version line at 8.
        EXPECT_EQ(index_of_line_containing(lines, header, at), at + 1) << header;
        ++at;
    }
    // After the loop `at` points at the Host line, which must carry an empty pair of brackets in
    // front of its label.
    EXPECT_TRUE(lines[at].contains(" [] Host   : "));

    // The instance's own lines follow, then its close and the log's detach.
    const auto load = index_of_line_containing(lines, "] Load instance (", at);
    ASSERT_GT(load, at);
    // The serial is the text between "Load instance (" and the next ")", so "Load instance (3)"
    // gives the tag "] (3) " that the following searches require.
    const auto serial =
        lines[load].fromFirstOccurrenceOf("Load instance (", false, false).upToFirstOccurrenceOf(")", false, false);
    const auto channel = "] (" + serial + ") ";
    const auto loaded_as = index_of_line_containing(lines, channel + "Loaded as VST3", load);
    const auto timestamp = index_of_line_containing(lines, channel + "COMPILATION TIMESTAMP: ", load);
    const auto close = index_of_line_containing(lines, channel + "Close instance ... now 0 plugin(s) open in ", load);
    EXPECT_GT(loaded_as, load);
    EXPECT_GT(timestamp, loaded_as);
    EXPECT_GT(close, timestamp);
    EXPECT_TRUE(lines[lines.size() - 1].contains("] Detach from ")) << lines[lines.size() - 1];
    // This check covers the whole file, including lines written by earlier tests.
    EXPECT_FALSE(text.contains("ERROR"));
    // However many instances this process made, the self-test ran once.
    const juce::String summary = " [ STATIC ] (-) Performed 23 SIMD checks w/o any issue.";
    EXPECT_GE(text.indexOf(summary), 0);
    // The first and last positions agree only when the summary occurs once.
    EXPECT_EQ(text.indexOf(summary), text.lastIndexOf(summary));
}

} // namespace log_file_host_tests_cpp
} // namespace vlmr::test
