#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>

int main(int argc, char** argv)
{
    // Runners share one virtual X server under the test command; a connection that server drops
    // while many runners start and stop at once must surface as a write error, not end the
    // runner with SIGPIPE, as it would not end a host either.
    std::signal(SIGPIPE, SIG_IGN);
    vlmr::test::isolate_home();
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce_runtime;
    return RUN_ALL_TESTS();
}
