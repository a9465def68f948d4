/*
 * Drives SyncableButton through BoundToggle bound to real host parameters from SyncRig, covering
 * binding, clicks, host value changes, automation from another thread, rebinding and a button
 * deleted by its own listener. The fixture names every transaction the undo manager opens, so a
 * test can count the edits a click made or check that a value change made none. Clicks go through
 * click(), which calls mouseDown and mouseUp directly, so only the cross-thread test needs the
 * message loop pumped.
 */
#include "SyncRig.h"
#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr::test
{
namespace syncable_button_tests_cpp
{
struct SyncableButtonTest : ::testing::Test
{
    SyncableButtonTest()
    {
        // Every transaction name is appended here, so transactions.size() counts the edits and
        // joinIntoString shows which parameter they changed.
        rig.undo._on_new_transaction.connect(receiver, [this](juce::String name) { transactions.add(name); });
    }

    SyncRig rig;
    Receiver receiver;
    juce::StringArray transactions;
    // Declared after rig, so it is destroyed before the rig that owns the parameter it is bound
    // to.
    BoundToggle button;
};

// A host value in 0..1 and the toggle state that binding must show for it.
struct ShownState
{
    float value01;
    bool on;
};

class BoundButtonShows : public SyncableButtonTest, public ::testing::WithParamInterface<ShownState>
{};

// Binding shows the value without writing it back; only a value strictly above half is on.
TEST_P(BoundButtonShows, OnOnlyAboveHalf)
{
    // Set before binding, so the state checked below comes from bind alone and not from a later
    // change notification.
    rig.set_host_value01("crv_gain", GetParam().value01);
    button.sync_to = "crv_gain";

    button.bind(rig.host_param("crv_gain"), &rig.undo);

    EXPECT_EQ(button.getToggleState(), GetParam().on);
    EXPECT_FLOAT_EQ(rig.host_param("crv_gain")->get_value01(), GetParam().value01);
    EXPECT_TRUE(transactions.isEmpty());
    EXPECT_EQ(button.sync_to, "crv_gain");
}

// 0.5 sits exactly on the threshold and stays off, while 0.7 and 1.0 are on.
INSTANTIATE_TEST_SUITE_P(SyncableButton, BoundButtonShows,
                         ::testing::Values(ShownState { 0.7f, true }, ShownState { 0.5f, false },
                                           ShownState { 0.0f, false }, ShownState { 1.0f, true }));

TEST_F(SyncableButtonTest, ClickIsOneTransactionAndOneHostGestureAndUndoesIntoTheButton)
{
    button.bind(rig.host_param("wave_1_mute"), &rig.undo);
    auto& parameter = rig.host.processor.parameter("wave_1_mute");
    std::vector<bool> host_gestures;
    // Records only the begin and end gesture calls the host would see; value changes are ignored
    // here.
    struct : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override {}
        void parameterGestureChanged(int, bool starting) override { seen->push_back(starting); }
        std::vector<bool>* seen;
    } watch;
    watch.seen = &host_gestures;
    parameter.addListener(&watch);

    // A press and a release: one host gesture (true, then false) and one transaction.
    click(button);
    parameter.removeListener(&watch);

    EXPECT_TRUE(button.getToggleState());
    EXPECT_FLOAT_EQ(parameter.get(), 1.0f);
    EXPECT_EQ(transactions.joinIntoString("|"), "change Mute Trs");
    EXPECT_EQ(host_gestures, (std::vector<bool> { true, false }));

    // The tree records the change only after its timer copies the parameter, so without settling
    // there would be nothing to undo.
    ASSERT_TRUE(rig.settle("wave_1_mute"));
    ASSERT_TRUE(rig.undo.undo());
    EXPECT_FLOAT_EQ(parameter.get(), 0.0f);
    EXPECT_FALSE(button.getToggleState());
    // The click was the only transaction, so one undo leaves the history empty.
    EXPECT_FALSE(rig.undo.canUndo());

    // On and then off again, each its own transaction: 1 + 2 = 3 in all.
    click(button);
    click(button);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_FLOAT_EQ(parameter.get(), 0.0f);
    EXPECT_EQ(transactions.size(), 3);
}

// The button's own listeners hear a change of the value once, and the syncer does not answer
// the click it caused with an edit.
TEST_F(SyncableButtonTest, ValueChangeTogglesTheButtonWithoutWritingBack)
{
    button.bind(rig.host_param("velocity_on"), &rig.undo);
    // Zeroed after bind, so the count holds only the changes made below.
    button.clicks_heard = 0;

    rig.set_host_value01("velocity_on", 1.0f);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.clicks_heard, 1);

    rig.set_host_value01("velocity_on", 0.9f); // still on: nothing to tell
    EXPECT_EQ(button.clicks_heard, 1);

    rig.set_host_value01("velocity_on", 0.0f);
    EXPECT_FALSE(button.getToggleState());
    // Only crossings of one half reach the listeners: 1.0 and 0.0 do, 0.9 does not.
    EXPECT_EQ(button.clicks_heard, 2);
    EXPECT_TRUE(transactions.isEmpty());
}

TEST_F(SyncableButtonTest, AutomationFromAHostThreadReachesTheButtonOnTheMessageThread)
{
    button.bind(rig.host_param("crv_gain"), &rig.undo);
    bool heard_off_message_thread = false;
    button.onClick = [&] { heard_off_message_thread |= ! juce::MessageManager::existsAndIsCurrentThread(); };
    auto& parameter = rig.host.processor.parameter("crv_gain");

    // A host automating from its own thread; the last value, 0.9, is above half.
    std::thread host([&] {
        for (float v : { 0.2f, 0.9f })
            parameter.setValueNotifyingHost(v);
    });
    host.join();

    // The host thread has ended, but the button turns on only once the message thread runs, so the
    // test pumps until it does.
    ASSERT_TRUE(pump_until([&] { return button.getToggleState(); }));
    EXPECT_FALSE(heard_off_message_thread);
    EXPECT_TRUE(transactions.isEmpty());
}

// Rebinding must neither write the new parameter's state into the old one nor keep listening
// to the old one.
TEST_F(SyncableButtonTest, RebindingLetsGoOfTheFormerParameter)
{
    auto solo = rig.host_param("wave_1_solo");
    auto mute = rig.host_param("wave_1_mute");
    rig.set_host_value01("wave_1_solo", 1.0f);
    button.bind(solo, &rig.undo);
    ASSERT_TRUE(button.getToggleState());

    button.bind(mute, &rig.undo);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(button.sync_to, "wave_1_mute");
    EXPECT_EQ(button.get_param(), mute);
    // Binding mute wrote nothing into solo, which keeps its value.
    EXPECT_FLOAT_EQ(solo->get_value01(), 1.0f);

    // Solo going off and on after the rebind must not reach the button.
    rig.set_host_value01("wave_1_solo", 0.0f);
    rig.set_host_value01("wave_1_solo", 1.0f);
    EXPECT_FALSE(button.getToggleState());

    click(button);
    EXPECT_FLOAT_EQ(mute->get_value01(), 1.0f);
    EXPECT_FLOAT_EQ(solo->get_value01(), 1.0f);
    // The click edits mute alone, under mute's transaction name.
    EXPECT_EQ(transactions.joinIntoString("|"), "change Mute Trs");
}

TEST_F(SyncableButtonTest, ClickWithoutUndoManagerStillEdits)
{
    button.bind(rig.host_param("clip_on"), nullptr);
    ASSERT_TRUE(button.getToggleState()); // clip_on defaults to on

    click(button);
    EXPECT_FLOAT_EQ(rig.host_param("clip_on")->get_value01(), 0.0f);
    // With no undo manager the edit still lands, but no transaction is announced.
    EXPECT_TRUE(transactions.isEmpty());
}

// A click listener may close what holds the button; the syncer that set the button goes with it.
TEST_F(SyncableButtonTest, ButtonDestroyedByItsClickListenerDuringAValueChange)
{
    auto doomed = std::make_unique<BoundToggle>();
    doomed->bind(rig.host_param("velocity_on"), &rig.undo);
    // The button's own click listener deletes it while the value change is being delivered.
    doomed->onClick = [&] { doomed.reset(); };

    rig.set_host_value01("velocity_on", 1.0f);
    EXPECT_EQ(doomed, nullptr);
    // Any further change must find nothing still connected to the destroyed button.
    rig.set_host_value01("velocity_on", 0.0f); // nothing left listening
}
} // namespace syncable_button_tests_cpp
} // namespace vlmr::test
