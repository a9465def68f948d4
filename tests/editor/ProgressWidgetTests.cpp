/*
 * Tests ProgressWidget, which runs a job on a worker thread, shows a panel inside a parent
 * component, and hands the job's result to a receiver only from a timer on the message thread. The
 * job gets a Progress to report on and polls should_stop. Cancelling while the job runs delivers a
 * default result, but a job that already returned keeps its own. Tests pump messages with
 * test::pump_until until the result arrives, and cover destroying the widget, its parent, or the
 * widget from inside the receiver. They also check the shared colours changed while any job runs.
 */
#include "content/PackFile.h"
#include "editor/ProgressWidget.h"

#include "support/MessagePump.h"
#include "uikit/ColourRegistry.h"
#include "widgets/SharedLookAndFeel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

namespace vlmr
{
namespace progress_widget_tests_cpp
{

// The editor the panel lies over; never put on the desktop.
struct Parent
{
    // Sized so that the panel's placement can be checked in numbers.
    Parent() { editor.setSize(1120, 800); }
    juce::Component editor;
};

// A job that runs until it is told to stop, saying whether it saw the request.
struct StoppableJob
{
    // Atomic because the job writes these on the worker thread while the test polls them on the
    // main thread.
    std::atomic<bool> started { false };
    std::atomic<bool> saw_stop { false };
    std::atomic<bool> returned { false };

    ProgressWidget<PackResult>::Job job()
    {
        return [this](Progress& progress) {
            started = true;
            // Polls every millisecond until a stop is asked for, then returns a non-empty result
            // that a cancelled widget must not deliver.
            while (! progress.should_stop())
                juce::Thread::sleep(1);
            saw_stop = true;
            returned = true;
            return PackResult { juce::File("/tmp/late.zip"), "" };
        };
    }
};

TEST(ProgressWidget, HandsTheFinishedJobsResultOverAfterATimerTick)
{
    Parent parent;
    std::optional<PackResult> delivered;
    auto widget = ProgressWidget<PackResult>::launch(
        &parent.editor,
        [](Progress& progress) {
            progress.set_progress(0.4f);
            return PackResult { juce::File("/tmp/Kicks_BrimvalePack.zip"), "" };
        },
        "CREATE PACK ... ", "CANCEL", [&](PackResult result) { delivered = result; });

    EXPECT_EQ(widget->getParentComponent(), &parent.editor);
    // Centred horizontally at 1120 / 2 = 560, and at height 200 of the 800-high editor.
    EXPECT_EQ(widget->getBounds().getCentre(), juce::Point<int>(560, 200));
    EXPECT_FALSE(widget->isOnDesktop());
    EXPECT_FALSE(delivered.has_value()) << "only the message thread's timer hands results over";

    ASSERT_TRUE(test::pump_until([&] { return delivered.has_value(); }));
    EXPECT_EQ(delivered->first, juce::File("/tmp/Kicks_BrimvalePack.zip"));
    EXPECT_EQ(delivered->second, "");
    // After delivery the panel hides.
    EXPECT_FALSE(widget->isVisible());
}

TEST(ProgressWidget, CancelStopsTheJobAndDeliversAnEmptyResult)
{
    Parent parent;
    StoppableJob job;
    std::optional<PackResult> delivered;
    auto widget = ProgressWidget<PackResult>::launch(&parent.editor, job.job(), "CREATE PACK ... ", "CANCEL",
                                                     [&](PackResult result) { delivered = result; });
    ASSERT_TRUE(test::pump_until([&] { return job.started.load(); }));

    widget->cancel();
    ASSERT_TRUE(test::pump_until([&] { return delivered.has_value(); }));
    EXPECT_TRUE(job.saw_stop);
    EXPECT_TRUE(widget->is_cancelled());
    // The stopped job returned /tmp/late.zip, but an empty PackResult is delivered in its place.
    EXPECT_EQ(*delivered, PackResult());
}

TEST(ProgressWidget, CancelAfterTheJobEndedKeepsTheResult)
{
    Parent parent;
    std::optional<PackResult> delivered;
    auto widget = ProgressWidget<PackResult>::launch(
        &parent.editor,
        [](Progress&) {
            return PackResult { {}, "Could not read preset file: x" };
        },
        "T", "", [&](PackResult result) { delivered = result; });
    // Without pumping, no timer tick can come between the job's end and the click.
    juce::Thread::sleep(300);
    widget->cancel();

    ASSERT_TRUE(test::pump_until([&] { return delivered.has_value(); }));
    // The job had already ended, so cancel does not mark the widget cancelled and the job's error
    // text is delivered.
    EXPECT_FALSE(widget->is_cancelled());
    EXPECT_EQ(delivered->second, "Could not read preset file: x");
}

TEST(ProgressWidget, DestroyingItWhileTheJobRunsStopsAndJoinsTheWorker)
{
    Parent parent;
    StoppableJob job;
    bool delivered = false;
    auto widget = ProgressWidget<PackResult>::launch(&parent.editor, job.job(), "T", "CANCEL",
                                                     [&](PackResult) { delivered = true; });
    ASSERT_TRUE(test::pump_until([&] { return job.started.load(); }));

    // Destruction waits for the worker to return, removes the panel from the parent, and stops any
    // later delivery.
    widget.reset();
    EXPECT_TRUE(job.returned) << "the worker must be joined, not left running";
    EXPECT_EQ(parent.editor.getNumChildComponents(), 0);
    test::pump_messages(300);
    EXPECT_FALSE(delivered);
}

TEST(ProgressWidget, TheReceiverMayDestroyTheWidgetWhenTheResultArrives)
{
    Parent parent;
    std::unique_ptr<ProgressWidget<int>> widget;
    int delivered = 0;
    // The receiver resets the very unique_ptr that owns the widget, so delivery must not touch the
    // widget afterwards.
    widget = ProgressWidget<int>::launch(
        &parent.editor, [](Progress&) { return 7; }, "T", "CANCEL",
        [&](int result) {
            delivered = result;
            widget.reset();
        });

    ASSERT_TRUE(test::pump_until([&] { return widget == nullptr; }));
    EXPECT_EQ(delivered, 7);
}

TEST(ProgressWidget, TheParentMayGoFirst)
{
    StoppableJob job;
    auto parent = std::make_unique<Parent>();
    // No receiver is given, and the parent is destroyed first: the widget is left without a parent
    // and still joins its worker when reset.
    auto widget = ProgressWidget<PackResult>::launch(&parent->editor, job.job(), "T", "CANCEL", {});
    parent.reset();
    EXPECT_EQ(widget->getParentComponent(), nullptr);
    widget.reset();
    EXPECT_TRUE(job.returned);
}

// The colours a text button and a progress bar elsewhere in the editor would be drawn with.
std::vector<juce::uint32> shared_button_and_bar_colours()
{
    // Fresh components with no colours of their own, so they report the default look's colours.
    juce::TextButton button;
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    const int button_ids[] = { juce::TextButton::buttonColourId, juce::ComboBox::outlineColourId,
                               juce::TextButton::textColourOffId, juce::TextButton::textColourOnId };
    const int bar_ids[] = { juce::ProgressBar::backgroundColourId, juce::ProgressBar::foregroundColourId };
    std::vector<juce::uint32> colours;
    for (const int id : button_ids)
        colours.push_back(button.findColour(id).getARGB());
    for (const int id : bar_ids)
        colours.push_back(bar.findColour(id).getARGB());
    return colours;
}

// Every text button and progress bar wears the progress colours while a job runs, and what it
// wore before once the last running job has ended.
TEST(ProgressWidget, RecoloursTheSharedLookWhileAJobRunsAndRestoresItAfterTheLast)
{
    // Distinct values for the three registry keys, so each can be told apart in the expected list.
    constexpr juce::uint32 panel = 0xff101418, cancel = 0xffe0c020, bar = 0xff20c0e0;
    auto& registry = ColourRegistry::shared();
    registry.set("panel_back_clr", panel);
    registry.set("progress_cancel", cancel);
    registry.set("progress_bar", bar);
    const auto look = SharedLookAndFeel::acquire();
    const auto before = shared_button_and_bar_colours();
    // In the order of the ids above: button fill from panel, and outline and both text colours
    // from cancel. The bar background comes from panel and the bar foreground from bar.
    const std::vector<juce::uint32> during { panel, cancel, cancel, cancel, panel, bar };
    // Guards against the test passing only because the colours already matched.
    ASSERT_NE(before, during);

    Parent parent;
    StoppableJob first, second;
    int delivered = 0;
    auto first_widget = ProgressWidget<PackResult>::launch(&parent.editor, first.job(), "T", "CANCEL",
                                                           [&](PackResult) { ++delivered; });
    EXPECT_EQ(shared_button_and_bar_colours(), during);
    auto second_widget = ProgressWidget<PackResult>::launch(&parent.editor, second.job(), "T", "CANCEL",
                                                            [&](PackResult) { ++delivered; });
    first_widget->cancel();
    ASSERT_TRUE(test::pump_until([&] { return delivered == 1; }));
    // The first job has ended but the second still runs, so the progress colours stay.
    EXPECT_EQ(shared_button_and_bar_colours(), during) << "the second job still runs";

    second_widget->cancel();
    ASSERT_TRUE(test::pump_until([&] { return delivered == 2; }));
    // Once the last running job has ended, the earlier colours are back.
    EXPECT_EQ(shared_button_and_bar_colours(), before);
}

} // namespace progress_widget_tests_cpp
} // namespace vlmr
