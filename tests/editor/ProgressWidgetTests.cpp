#include "editor/ProgressWidget.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace vlmr
{
namespace
{

using PackResult = std::pair<juce::File, juce::String>;

// The editor the panel lies over; never put on the desktop.
struct Parent
{
    Parent() { editor.setSize(1120, 800); }
    juce::Component editor;
};

// A job that runs until it is told to stop, saying whether it saw the request.
struct StoppableJob
{
    std::atomic<bool> started { false };
    std::atomic<bool> saw_stop { false };
    std::atomic<bool> returned { false };

    ProgressWidget<PackResult>::Job job()
    {
        return [this](Progress& progress) {
            started = true;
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
    EXPECT_EQ(widget->getBounds().getCentre(), juce::Point<int>(560, 200));
    EXPECT_FALSE(widget->isOnDesktop());
    EXPECT_FALSE(delivered.has_value()) << "only the message thread's timer hands results over";

    ASSERT_TRUE(test::pump_until([&] { return delivered.has_value(); }));
    EXPECT_EQ(delivered->first, juce::File("/tmp/Kicks_BrimvalePack.zip"));
    EXPECT_EQ(delivered->second, "");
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
    auto widget = ProgressWidget<PackResult>::launch(&parent->editor, job.job(), "T", "CANCEL", {});
    parent.reset();
    EXPECT_EQ(widget->getParentComponent(), nullptr);
    widget.reset();
    EXPECT_TRUE(job.returned);
}

} // namespace
} // namespace vlmr
