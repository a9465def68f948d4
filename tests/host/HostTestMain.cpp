#include "support/FactoryPatchesEnvironment.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>

namespace vlmr::test
{
namespace host_test_main_cpp
{
// The host runs as a JUCE application, as a DAW does, so that the plug-in meets the message loop
// and desktop a real host gives it. The tests run straight from initialise(): an application
// that pumps its loop from a posted callback can no longer quit in this JUCE version.
class HostTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Brimvale host tests"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        setApplicationReturnValue(RUN_ALL_TESTS());
        quit();
    }

    void shutdown() override {}
};
} // namespace host_test_main_cpp
} // namespace vlmr::test

int main(int argc, char** argv)
{
    // A host is not ended by a dropped X connection's SIGPIPE; a test should fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    vlmr::test::isolate_home();
    testing::InitGoogleTest(&argc, argv);
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* {
        return new vlmr::test::host_test_main_cpp::HostTestApplication;
    };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
