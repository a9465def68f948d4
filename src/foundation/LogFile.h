#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace vlmr
{

// The process-wide plain-text log, shared by every plug-in instance through
// juce::SharedResourcePointer<LogFile> (see Logging): the first holder opens it
// and writes the header, the last one writes "Detach from " and closes it.
// Threads: lines come from any thread and FileLogger serialises them under its
// own lock; the host fields are written only in the constructor; the instance
// counters are atomic, as hosts may build instances on more than one thread.
class LogFile
{
public:
    // Keeps the file to at most this many bytes when a process opens it, cut at
    // a line break, so that it cannot grow without bound across sessions.
    static constexpr juce::int64 max_initial_file_size = 100000;

    LogFile();
    ~LogFile();

    // <per-user application data>/Velmora/Brimvale_logfile.txt, beside (not
    // inside) the per-user data folder.
    static juce::File location();

    // "<date time.ms> [<host tag>] (<channel>) <text>"; channel -1 leaves out
    // the "(<channel>) " part.
    void write_line(const juce::String& text, int channel);
    // write_line("ERROR - " + text + " " + 52 '#').
    void write_error(const juce::String& text, int channel);

    // Registers a new plug-in instance and returns its serial number: the count
    // of instances loaded since the process started, so never reused in the
    // process, even after the log was closed and opened again.
    int log_load_instance();
    void log_close_instance(int channel);

    const juce::String& get_host_description() const noexcept { return host_description; }
    const juce::String& get_host_tag() const noexcept { return host_tag; }
    int get_open_instances() const noexcept { return open_instances.load(); }

private:
    void write_header();

    std::unique_ptr<juce::FileLogger> logger;
    juce::String host_description;
    juce::String host_tag;
    std::atomic<int> open_instances { 0 };

    JUCE_DECLARE_NON_COPYABLE(LogFile)
};

// The tag that tells lines of several hosts apart in one file: the upper-case
// hexadecimal String::hashCode of the host description ("0" for an empty one).
juce::String host_tag_for(const juce::String& host_description);

// "<day> <Mon> <year> <h>:<mm>:<ss>.<mmm>" in local time, the stamp of every line.
juce::String log_timestamp(juce::Time moment);

// The marker that ends every error line: a blank and 52 '#'.
juce::String error_line_suffix();

// Process-level lines of code that belongs to no instance: "<stamp> [ STATIC ]
// (-) <text>". Callable from any thread; dropped while no LogFile exists.
void log_static(const juce::String& text);
void log_static_line(const juce::String& text);
// "<stamp> [ STATIC ] (-) ERROR: <text> ####...".
void log_static_error(const juce::String& text);

} // namespace vlmr
