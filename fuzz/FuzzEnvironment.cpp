#include "FuzzEnvironment.h"

#include "foundation/LogFile.h"
#include "support/TestHome.h"

#include <juce_events/juce_events.h>

namespace vlmr::fuzz
{

namespace fuzz_environment_cpp
{
constexpr juce::int64 max_log_bytes = 4 * 1024 * 1024;
// A stat call per input would cost more than the log it watches.
constexpr int inputs_per_log_check = 1000;

// Posted calls run in order, so once this one has run, every earlier one has too.
void run_posted_calls()
{
    auto* messages = juce::MessageManager::getInstance();
    bool reached = false;
    juce::MessageManager::callAsync([&reached] { reached = true; });
    while (! reached)
        messages->runDispatchLoopUntil(0);
}
} // namespace fuzz_environment_cpp

void start_environment()
{
    test::isolate_home();
    // Never shut down: libFuzzer ends the process with exit(), when the framework's own
    // statics may already be gone, so a shutdown at exit would free them a second time.
    juce::initialiseJuce_GUI();
}

void settle_after_input()
{
    using namespace fuzz_environment_cpp;
    run_posted_calls();
    static int inputs = 0;
    if (++inputs % inputs_per_log_check != 0)
        return;
    const auto log = LogFile::location();
    if (log.getSize() > max_log_bytes)
        log.replaceWithText({});
}

juce::File scratch_file(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

} // namespace vlmr::fuzz
