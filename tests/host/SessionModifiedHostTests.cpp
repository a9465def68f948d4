// What marks the host's session as modified: every change of the plug-in's saved state that the
// host cannot see as a parameter edit, once per user action, and nothing the host did itself.

#include "host/EditorHostSupport.h"
#include "host/ScreenClick.h"
#include "support/MessagePump.h"
#include "support/SessionModifiedCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace vlmr::test
{
namespace session_modified_host_tests_cpp
{
// Longer than a load's settling, after which late reactions would show.
constexpr int session_settle_ms = 800;

// Loads a plug-in instance and hangs the counting listener on it before any test body runs.
class SessionModified : public EditorHostTest
{
protected:
    void SetUp() override
    {
        EditorHostTest::SetUp();
        instance = host.load();
        ASSERT_NE(instance, nullptr);
        instance->addListener(&listener);
        // Letting the load settle first keeps notifications caused by loading out of the first
        // count.
        pump_messages(session_settle_ms);
    }
    void TearDown() override
    {
        // Guarded because a failed assertion in SetUp leaves instance null.
        if (instance != nullptr)
            instance->removeListener(&listener);
    }

    // Zeroes the counter, runs the action, then pumps for the settle time so that late, queued
    // notifications are counted too. The counter is read with load(), so it may be bumped from
    // another thread.
    int modified_by(const std::function<void()>& action)
    {
        listener.modified = 0;
        action();
        pump_messages(session_settle_ms);
        return listener.modified.load();
    }

    // A drag with the host's loop running between the pointer's steps, as a hand makes it.
    static void drag_screen(juce::Point<int> from, juce::Point<int> to, int steps)
    {
        move_screen_pointer(from.x, from.y);
        pump_messages(50);
        set_screen_button(true);
        for (int step = 1; step <= steps; ++step)
        {
            // Multiplying before dividing keeps the last step exactly on the target: from (100,
            // 50) to (160, 50) in 30 steps, step 15 is at (100 + 60 * 15 / 30, 50) = (130, 50),
            // and step 30 is at (160, 50).
            const auto at = from + (to - from) * step / steps;
            move_screen_pointer(at.x, at.y);
            pump_messages(20);
        }
        set_screen_button(false);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    SessionModifiedCounter listener;
};

TEST_F(SessionModified, EachEditorActionMarksTheSessionOnceAndTheHostsOwnCallsNever)
{
    juce::MemoryBlock saved;
    instance->getStateInformation(saved);
    // Replays the state saved just before; the host's own restore must not count as a user change.
    const auto restore = [&] { instance->setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); };
    EXPECT_EQ(modified_by(restore), 0) << "restore without an editor";
    {
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        EXPECT_EQ(modified_by([] {}), 0) << "opening the editor";

        // The actions run in this order, so undo and redo act on the edits clicked before them,
        // and each one must mark the session exactly once.
        const std::pair<const char*, std::function<void()>> actions[] = {
            { "mute", [] { click_screen(Area::part_1_mute.x, Area::part_1_mute.y); } },
            { "solo", [] { click_screen(Area::part_1_solo.x, Area::part_1_solo.y); } },
            { "undo", [] { click_screen(Area::undo.x, Area::undo.y); } },
            { "redo", [] { click_screen(Area::redo.x, Area::redo.y); } },
            { "zoom drag", [] { drag_screen(Area::zoom_slider, Area::zoom_slider + juce::Point<int>(60, 0), 30); } },
            { "patch step", [] { click_screen(Area::patch_next.x, Area::patch_next.y); } },
        };
        for (const auto& [name, action] : actions)
            EXPECT_EQ(modified_by(action), 1) << name;

        EXPECT_EQ(modified_by(restore), 0) << "restore under the editor";
        auto* gain = PluginHost::parameter_named(*instance, "TrsGain");
        ASSERT_NE(gain, nullptr);
        // Ten values from 0.0 to 0.9 sent as parameter changes the host itself makes; the host
        // sees these as parameter edits, so none of them may mark the session.
        EXPECT_EQ(modified_by([gain] {
                      for (int step = 0; step < 10; ++step)
                      {
                          gain->setValueNotifyingHost(0.1f * static_cast<float>(step));
                          pump_messages(20);
                      }
                  }),
                  0)
            << "the host's automation";
    }
    // Runs after the editor window has closed at the end of the block above, so anything logged
    // while closing is checked too.
    expect_clean_log();
}

} // namespace session_modified_host_tests_cpp
} // namespace vlmr::test
