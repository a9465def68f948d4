/*
 * Ties log lines to an instance's channel in the shared LogFile: the registering constructor draws
 * a new serial and reports the close when destroyed, while the other reuses an existing channel.
 */
#include "foundation/Logging.h"

namespace vlmr
{

Logging::Logging(RegisterInstance) : channel(log_file->log_load_instance()), owns_instance(true) {}

Logging::Logging(int channel_of_instance) : channel(channel_of_instance), owns_instance(false) {}

Logging::~Logging()
{
    // Only a registering object lowers the open-instance count.
    if (owns_instance)
        log_file->log_close_instance(channel);
}

void Logging::log(const juce::String& text) const
{
    log_file->write_line(text, channel);
}

void Logging::log_error(const juce::String& text) const
{
    log_file->write_error(text, channel);
}

} // namespace vlmr
