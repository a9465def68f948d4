/*
 * Tests that SharedLookAndFeel::acquire hands out shared handles to one look-and-feel. That
 * look-and-feel stays the framework default while any handle lives. Once the last handle is
 * released, the framework's own look returns, both for components that used the default and for
 * those set to it explicitly.
 */
#include "widgets/SharedLookAndFeel.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace shared_look_and_feel_tests_cpp
{
bool ours_is_default()
{
    // Tells whether the framework's current default is this project's LookAndFeel type rather than
    // the framework's own.
    return dynamic_cast<LookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

TEST(SharedLookAndFeel, OneInstanceIsTheDefaultWhileAnyEditorHoldsIt)
{
    auto first = SharedLookAndFeel::acquire();
    auto second = SharedLookAndFeel::acquire();
    // A second acquire while the first handle lives returns the same instance.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), first.get());

    first.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), second.get());
    second.reset();
    // Releasing the last handle removes it as the default.
    EXPECT_FALSE(ours_is_default());

    // Acquiring again after that installs a new default.
    auto next = SharedLookAndFeel::acquire();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), next.get());
}

TEST(SharedLookAndFeel, ComponentsThatOutliveTheLastHolderFallBackToTheFrameworkLook)
{
    juce::ComboBox by_default;
    juce::Slider set_explicitly;
    by_default.setBounds(0, 0, 100, 24);
    set_explicitly.setBounds(0, 0, 100, 24);
    {
        auto handle = SharedLookAndFeel::acquire();
        set_explicitly.setLookAndFeel(handle.get());
        EXPECT_EQ(&by_default.getLookAndFeel(), handle.get());
        EXPECT_EQ(&set_explicitly.getLookAndFeel(), handle.get());
    }
    // Both components now answer with a look-and-feel other than the released one.
    EXPECT_EQ(dynamic_cast<LookAndFeel*>(&by_default.getLookAndFeel()), nullptr);
    EXPECT_EQ(dynamic_cast<LookAndFeel*>(&set_explicitly.getLookAndFeel()), nullptr);
    // Painting reaches the look-and-feel; under the sanitizers a dangling one shows here.
    EXPECT_TRUE(by_default.createComponentSnapshot(by_default.getLocalBounds()).isValid());
    EXPECT_TRUE(set_explicitly.createComponentSnapshot(set_explicitly.getLocalBounds()).isValid());
}

} // namespace shared_look_and_feel_tests_cpp
} // namespace vlmr
