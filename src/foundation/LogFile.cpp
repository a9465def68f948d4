/*
 * Keeps the shared plain-text log. A LogFile opens a FileLogger, publishes it under a lock as the
 * process-wide logger so that instance-free static lines can reach it, and writes a header of
 * build, system, SIMD and host details. Instance lines carry the host tag; static lines carry " [
 * STATIC ] (-) ". Open instances are counted per LogFile, while load serials come from a
 * process-wide counter that outlives every LogFile.
 */
#include "foundation/LogFile.h"

#include "foundation/PlatformFolders.h"
#include "foundation/ProductInfo.h"
#include "foundation/SimdSelfTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

namespace log_file_cpp
{
// Guards the process-wide pointer, so that a process-level line written on
// another thread (the editor's OpenGL thread) never reaches a LogFile that the
// last instance is destroying.
juce::CriticalSection& current_log_lock()
{
    static juce::CriticalSection lock;
    return lock;
}

// Null while no LogFile is published; read, set and cleared only under current_log_lock.
juce::FileLogger* current_logger = nullptr;

// Not reset when a LogFile closes, so serials keep rising after the log is opened again.
std::atomic<int> instances_loaded_in_process { 0 };

void write_static(const juce::String& marked_text)
{
    // The line is built before the lock is taken, so the lock is held only for the null check and
    // the write.
    const auto line = log_timestamp(juce::Time::getCurrentTime()) + " [ STATIC ] (-) " + marked_text;
    const juce::ScopedLock lock(current_log_lock());
    // Lines written while no logger is published are dropped here.
    if (current_logger != nullptr)
        current_logger->logMessage(line);
}

juce::String build_type()
{
#if JUCE_DEBUG
    return "Debug";
#else
    return "Release";
#endif
}

// Linux offers no device description on PCs and may not know the clock; a part
// the framework leaves empty is left out rather than guessed.
juce::String system_description()
{
    juce::String text = juce::SystemStats::getOperatingSystemName();
    if (const auto device = juce::SystemStats::getDeviceDescription(); device.isNotEmpty())
        text << " " << device;
    text << " with " << juce::SystemStats::getNumCpus() << " cores";
    // A zero or negative speed is left out.
    if (const auto megahertz = juce::SystemStats::getCpuSpeedInMegahertz(); megahertz > 0)
        text << " running at " << megahertz << " Mhz";
    return text;
}

juce::String memory_description()
{
    // Installed bytes / 1 MiB + 1, as the header has always counted them.
    return juce::String(juce::SystemStats::getMemorySizeInMegabytes() + 1) + " Megabyte";
}
} // namespace log_file_cpp

juce::String host_tag_for(const juce::String& host_description)
{
    // For example a hash of 0x1f shows as "1F".
    return juce::String::toHexString(host_description.hashCode()).toUpperCase();
}

juce::String log_timestamp(juce::Time moment)
{
    // Date, time with seconds, 24-hour clock; milliseconds padded to three digits, so 7 ms gives
    // ".007".
    return moment.toString(true, true, true, true) + "." + juce::String(moment.getMilliseconds()).paddedLeft('0', 3);
}

juce::String error_line_suffix()
{
    return " " + juce::String::repeatedString("#", 52);
}

void log_static(const juce::String& text)
{
    log_static_line(text);
}

void log_static_line(const juce::String& text)
{
    log_file_cpp::write_static(text);
}

void log_static_error(const juce::String& text)
{
    log_file_cpp::write_static("ERROR: " + text + error_line_suffix());
}

juce::File LogFile::location()
{
    return platform::user_app_data_folder()
        .getChildFile(ProductInfo::COMPANY_NAME)
        .getChildFile(ProductInfo::LOG_FILE_NAME);
}

LogFile::LogFile()
{
    const auto welcome =
        "Logfile for the audio plugin " + ProductInfo::PRODUCT_NAME + " by " + ProductInfo::COMPANY_URL;
    logger = std::make_unique<juce::FileLogger>(location(), welcome, max_initial_file_size);
    {
        const juce::ScopedLock lock(log_file_cpp::current_log_lock());
        // Published only once the logger is fully built; the header that follows goes straight to
        // this logger, not through the pointer.
        log_file_cpp::current_logger = logger.get();
    }
    write_header();
}

LogFile::~LogFile()
{
    using namespace log_file_cpp;
    // Written while the logger still exists, with the host tag set by the header.
    write_line("Detach from " + host_description, -1);
    {
        const juce::ScopedLock lock(current_log_lock());
        // Cleared only when it still points at this logger, so a pointer that some other LogFile
        // published is left alone.
        if (current_logger == logger.get())
            current_logger = nullptr;
    }
    // The logger is freed only after the pointer is cleared, so a static line on another thread
    // cannot reach a destroyed logger.
    logger.reset();
}

void LogFile::write_header()
{
    using namespace log_file_cpp;
    // host_tag is still empty, so these lines show "[]"; so does the host line, since the tag is
    // stored after it is written.
    write_line("Juce   : " + juce::SystemStats::getJUCEVersion(), -1);
    write_line("Version: " + ProductInfo::PRODUCT_NAME + " " + BRIMVALE_VERSION_STRING, -1);
    write_line("Build  : " + build_type(), -1);
    write_line("System : " + system_description(), -1);
    write_line("CPU    : " + juce::SystemStats::getCpuModel() + " " + juce::SystemStats::getCpuVendor(), -1);
    write_line("Memory : " + memory_description(), -1);
    write_line("SIMD   : " + plugin_simd_variant_text(), -1);
    write_line("SIMD   : " + cpu_simd_support_text(), -1);
    write_line("SIMD   : " + simd_compatibility_text(), -1);

    host_description = juce::PluginHostType().getHostDescription();
    const auto tag = host_tag_for(host_description);
    write_line("Host   : " + host_description + " referred to as " + tag, -1);
    host_tag = tag;
}

void LogFile::write_line(const juce::String& text, int channel)
{
    if (logger == nullptr)
        return;

    juce::String line = log_timestamp(juce::Time::getCurrentTime()) + " [" + host_tag + "] ";
    // Channel -1 leaves out the "(<channel>) " part.
    if (channel != -1)
        line << "(" << channel << ") ";
    line << text;
    logger->logMessage(line);
}

void LogFile::write_error(const juce::String& text, int channel)
{
    write_line("ERROR - " + text + error_line_suffix(), channel);
}

int LogFile::log_load_instance()
{
    // Pre-increments give the new values, so the first instance loaded in the process gets serial
    // 1.
    const int now_open = ++open_instances;
    const int serial = ++log_file_cpp::instances_loaded_in_process;
    write_line("Load instance (" + juce::String(serial) + ") ... now " + juce::String(now_open) +
                   " plugin(s) open in " + host_description,
               -1);
    return serial;
}

void LogFile::log_close_instance(int channel)
{
    // Lowers only the per-LogFile count; the process-wide serial is not given back.
    const int still_open = --open_instances;
    write_line("Close instance ... now " + juce::String(still_open) + " plugin(s) open in " + host_description,
               channel);
}

} // namespace vlmr
