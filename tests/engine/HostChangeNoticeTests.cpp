/*
 * Checks that the processor tells a listening host the session changed exactly once for each user
 * action the host cannot see through its own parameters, and never for the host's own calls such
 * as restore, save, automation or playback. The fixture lets the start-up patch finish loading
 * before it attaches a counting listener. `edit` wraps one parameter gesture in an undo
 * transaction, and `modified_after` counts the notices that arrive while messages are pumped after
 * an action. Actions in one test share the instance, so each one starts from the history the
 * earlier ones left.
 */
#include "InstanceRig.h"
#include "engine/WaveState.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"
#include "support/SessionModifiedCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace vlmr::test
{
namespace host_change_notice_tests_cpp
{

// Longer than the settling of a load, after which late reactions would show.
constexpr int settle_ms = start_up_settle_ms + 100;

class HostChangeNoticeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Pumping before the listener is added keeps the notices from the start-up load out of the
        // count.
        pump_messages(settle_ms); // the start-up patch's own load
        rig.processor->addListener(&host);
        host.modified = 0;
    }
    void TearDown() override { rig.processor->removeListener(&host); }

    VoskModel& model() { return rig.model(); }
    VlmrUndoManager& undo() { return *model().undo_manager; }

    // A switch click or one step of a drag: the editor's gesture on a parameter.
    void edit(const juce::String& id, float value01, bool own_step = true)
    {
        auto& value = *model().param_registry->get_param(id)->value;
        // With own_step false the caller has already opened the transaction, as the fade drag
        // does; end_transaction still runs after every step.
        if (own_step)
            undo().begin_transaction(value.undo_name);
        value.begin_gesture();
        value.set_value01_undoable(value01);
        value.end_gesture();
        undo().end_transaction();
    }

    // Resets the counter, runs the action synchronously, then pumps messages for wait_ms so
    // deferred notices can arrive before the count is read.
    int modified_after(const std::function<void()>& action, int wait_ms = 100)
    {
        host.modified = 0;
        action();
        pump_messages(wait_ms);
        return host.modified;
    }

    // A rate of 0.0 leaves the instance unprepared, so no kick is rendered at start-up; the second
    // test prepares it when it needs audio.
    InstanceRig rig { 0.0 };
    SessionModifiedCounter host;
};

// Written into the user's home folder so the sample part can load it by full path.
juce::File write_kick_wav()
{
    return write_short_sine_wav(
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("notice_kick.wav"));
}

TEST_F(HostChangeNoticeTest, EachUserActionThatTheHostCannotSeeMarksTheSessionOnce)
{
    const auto kick = write_kick_wav();
    // The actions run in array order and build on each other: the undo and redo entries act on the
    // history the earlier entries left.
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "mute", [&] { edit("wave_1_mute", 1.0f); } },
        { "solo", [&] { edit("wave_3_solo", 1.0f); } },
        { "fade drag",
          [&] {
              undo().begin_transaction("change fade");
              for (int step = 1; step <= 40; ++step)
              {
                  // Forty steps move the length from 0.002 to 0.08 inside one outer transaction,
                  // and together they must count as one action.
                  edit("fade_1_length", 0.002f * static_cast<float>(step), false);
                  // The periodic copy into the state runs between the drag's steps.
                  pump_messages(5);
              }
          } },
        { "curve point",
          [&] {
              // One edit adds a point and then moves it twenty times through the last child's
              // index; all of it must give a single notice.
              auto curve = model().get_curve("crv_pitch");
              curve->begin_edit("add point");
              curve->add_point(VoskCurve::make_point(0.5f, 0.7f));
              for (int step = 0; step < 20; ++step)
                  curve->set_point(curve->get_tree().getNumChildren() - 1,
                                   VoskCurve::make_point(0.5f, 0.7f - 0.01f * static_cast<float>(step)));
          } },
        { "sample", [&] { model().get_wave_part(1)->load_file(kick.getFullPathName()); } },
        { "patch name", [&] { model().the_state->set_patch_name("Deep One", true); } },
        { "patch load", [&] { model().the_state->set_plugin_state_from_file(installed_init_patch(), true, {}); } },
        { "undo", [&] { undo().undo(); } },
        { "redo", [&] { undo().redo(); } },
        { "undo twice",
          [&] {
              undo().undo();
              // Two undos are two user actions once the first has reached the host.
              ASSERT_TRUE(pump_until([&] { return host.modified == 1; }, 5000));
              undo().undo();
          } },
    };
    for (const auto& [name, action] : actions)
        EXPECT_EQ(modified_after(action), std::string(name) == "undo twice" ? 2 : 1) << name;
    // Nothing more arrives late, a load's settling included.
    EXPECT_EQ(modified_after([] {}, settle_ms), 0);
}

TEST_F(HostChangeNoticeTest, TheHostsOwnChangesAndRestoreDoNotMarkTheSession)
{
    // The state is saved with the mute on and then the mute is switched off, so the restore below
    // has a real change to make.
    edit("wave_2_mute", 1.0f);
    juce::MemoryBlock saved;
    rig.processor->getStateInformation(saved);
    edit("wave_2_mute", 0.0f);
    const std::pair<const char*, std::function<void()>> host_calls[] = {
        { "restore", [&] { rig.processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); } },
        { "save", [&] { rig.processor->getStateInformation(saved); } },
        { "automation",
          [&] {
              // As the framework's wrapper hands on the host's values.
              auto* gain = model().host_state->getParameter("wave_1_gain");
              for (int step = 0; step < 10; ++step)
              {
                  // Ten values from 0.0 to 0.9 are set and announced to listeners, with 20 ms of
                  // pumping between steps.
                  gain->setValue(0.1f * static_cast<float>(step));
                  gain->sendValueChangedMessageToListeners(0.1f * static_cast<float>(step));
                  pump_messages(20);
              }
          } },
        { "play", [&] { rig.play(48000, InstanceRig::note(0)); } },
    };
    // Prepared here so that "play" can render; the fixture's rig starts unprepared.
    rig.prepare(InstanceRig::default_rate);
    for (const auto& [name, call] : host_calls)
        EXPECT_EQ(modified_after(call, settle_ms), 0) << name;
    // The restore took effect without a notice: the mute that was saved on is on again.
    EXPECT_TRUE(model().get_mute_param(1)->is_on());
}

} // namespace host_change_notice_tests_cpp
} // namespace vlmr::test
