#include "support/FactoryPatchesEnvironment.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    vlmr::test::isolate_home();
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce_runtime;
    return RUN_ALL_TESTS();
}
