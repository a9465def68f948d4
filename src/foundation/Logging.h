#pragma once

#include "foundation/LogFile.h"

namespace vlmr
{

// Mix-in through which an object writes lines to the process-wide log file,
// tagged with the serial number (channel) of the plug-in instance that owns it.
// Holding a Logging keeps the log file open. Threads: log and log_error may be
// called from any thread; channel is fixed at construction.
class Logging
{
public:
    struct RegisterInstance
    {};
    // The plug-in processor's own Logging: registers a new instance (the
    // "Load instance (" line) and takes its serial as channel; its destructor
    // writes the "Close instance ... now " line.
    explicit Logging(RegisterInstance);
    // Every other object of an instance logs on that instance's channel; -1
    // means no channel.
    explicit Logging(int channel);
    virtual ~Logging();

    void log(const juce::String& text) const;
    void log_error(const juce::String& text) const;

    int get_channel() const noexcept { return channel; }
    LogFile& get_log_file() const noexcept { return *log_file; }

private:
    juce::SharedResourcePointer<LogFile> log_file;
    int channel;
    bool owns_instance;

    JUCE_DECLARE_NON_COPYABLE(Logging)
};

} // namespace vlmr
