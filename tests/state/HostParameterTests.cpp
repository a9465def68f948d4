/*
 * Checks HostParameter, the FloatValue binding over one host float parameter. It covers names,
 * range and text taken from the parameter and its definition, setters and gestures that reach the
 * host and emit, and undoable changes. It also covers how changes made on other threads reach the
 * binding's signals on the message thread. Each test builds a fresh HostParameterRig, so the undo
 * manager and the parameter tree start clean.
 */
#include "FloatValueRecorder.h"
#include "HostParameterFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr::test
{
namespace host_parameter_tests_cpp
{

struct HostParameterTest : ::testing::Test
{
    HostParameterRig rig;
};

TEST_F(HostParameterTest, TakesNamesRangeAndDefaultFromTheParameter)
{
    auto gain = rig.bind("wave_1_gain");
    EXPECT_EQ(gain->id, "wave_1_gain");
    EXPECT_EQ(gain->key, "wave_1_gain");
    // The undo name is "change " followed by the definition's host name.
    EXPECT_EQ(gain->undo_name, "change TrsGain"); // the host name, not the short name
    EXPECT_FLOAT_EQ(gain->get_value(), -12.0f);
    // -12 is the skew centre of wave_1_gain, so its real default sits at position 0.5.
    EXPECT_FLOAT_EQ(gain->get_value01(), 0.5f);
    EXPECT_FLOAT_EQ(gain->get_default_value01(), 0.5f);
    // Same address: the binding returns the parameter's own range object.
    EXPECT_EQ(&gain->get_range(), &rig.processor.parameter("wave_1_gain").getNormalisableRange());

    // The definitions ask for the general number format.
    EXPECT_EQ(gain->value_to_text(-12.0f), "-12");
    // General format: no trailing zeros for 0.25.
    EXPECT_EQ(gain->value_to_text(0.25f), "0.25");
    EXPECT_FLOAT_EQ(gain->text_to_value("-12 dB"), -12.0f);
}

TEST_F(HostParameterTest, SetOnTheMessageThreadEmitsAgainOnlyWhenTheValueComesBackChanged)
{
    auto gain = rig.bind("crv_gain");
    FloatValueRecorder recorder(*gain);

    gain->set_value01(0.75f);
    // crv_gain spans 0..1 linearly, so its real value equals the normalised one.
    EXPECT_FLOAT_EQ(rig.processor.parameter("crv_gain").get(), 0.75f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 0.75f }));

    // The parameter clamps a value outside 0..1 but notifies with it as given; since the
    // value read back differs, the setter emits once more.
    recorder.values.clear();
    gain->set_value01(1.5f);
    EXPECT_FLOAT_EQ(gain->get_value01(), 1.0f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 1.5f, 1.5f }));
}

TEST_F(HostParameterTest, GesturesReachTheHostAndEmitTwice)
{
    struct GestureWatch : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override {}
        void parameterGestureChanged(int, bool starting) override { seen.push_back(starting); }
        std::vector<bool> seen;
    } host_side;

    auto& parameter = rig.processor.parameter("master_gain");
    // Listens as a host would, to check that begin and end each reach the host exactly once.
    parameter.addListener(&host_side);
    auto gain = rig.bind("master_gain");
    FloatValueRecorder recorder(*gain);

    gain->begin_gesture();
    gain->end_gesture();
    parameter.removeListener(&host_side);

    EXPECT_EQ(host_side.seen, (std::vector<bool> { true, false }));
    // At the binding's own signal, each gesture call arrives twice, in order, while the host sees
    // it once.
    EXPECT_EQ(recorder.gestures, (std::vector<bool> { true, true, false, false }));
}

TEST_F(HostParameterTest, UndoableChangeLandsInTheOpenTransactionAndUndoes)
{
    auto gain = rig.bind("wave_2_pitch");
    FloatValueRecorder recorder(*gain);

    rig.undo_manager.begin_transaction(gain->undo_name);
    gain->begin_gesture();
    // wave_2_pitch spans -24..24 linearly, so 0.75 stands for -24 + 48 × 0.75 = 12.
    gain->set_value01_undoable(0.75f);
    gain->end_gesture();
    // The parameter tree writes the value into its own tree on its timer.
    ASSERT_TRUE(pump_until([&] { return rig.processor.stored_value("wave_2_pitch") == 12.0f; }));
    // The change joined the transaction opened above, which was named from the binding's
    // undo_name.
    EXPECT_EQ(rig.undo_manager.getUndoDescription(), "change BdyPitch");

    recorder.values.clear();
    ASSERT_TRUE(rig.undo_manager.undo());
    // Undo restores the default, 0 real and 0.5 normalised, and the binding emits exactly once.
    EXPECT_FLOAT_EQ(gain->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(gain->get_value01(), 0.5f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 0.5f }));
}

TEST_F(HostParameterTest, NonAutomatableChangeOffTheMessageThreadStaysSilent)
{
    auto gain = rig.bind("master_gain");
    FloatValueRecorder recorder(*gain);
    auto& parameter = rig.processor.parameter("master_gain");

    // master_gain is not automatable, so a change made on another thread must not reach the
    // binding's signal.
    std::thread host([&] { parameter.setValueNotifyingHost(0.9f); });
    host.join();
    // Both calls run before the check, so the test cannot pass merely because a delivery had not
    // yet run.
    MessageThreadRelay::deliver_pending();
    pump_messages(30);
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_FLOAT_EQ(gain->get_value01(), 0.9f); // the value itself did change

    // On the message thread, the same parameter still notifies at once.
    parameter.setValueNotifyingHost(0.2f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 0.2f }));
}

TEST_F(HostParameterTest, AutomationOffTheMessageThreadIsDeliveredOnItWithTheNewestValue)
{
    auto gain = rig.bind("crv_cutoff");
    FloatValueRecorder recorder(*gain);
    auto& parameter = rig.processor.parameter("crv_cutoff");

    std::thread host([&] {
        // crv_cutoff is automatable. Both values and the gesture start come from a thread other
        // than the message thread.
        parameter.setValueNotifyingHost(0.1f);
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost(0.3f);
    });
    host.join();
    EXPECT_TRUE(recorder.values.empty()); // nothing ran on the host's thread

    ASSERT_TRUE(pump_until([&] { return ! recorder.values.empty() && ! recorder.gestures.empty(); }));
    // Only the last delivered value and gesture are checked, not how many deliveries arrived.
    EXPECT_EQ(recorder.values.back(), 0.3f);
    EXPECT_EQ(recorder.gestures.back(), true);
    EXPECT_EQ(recorder.calls_off_message_thread, 0);
}

TEST_F(HostParameterTest, DeliveryPendingAtDestructionIsDropped)
{
    const auto relays_before = MessageThreadRelay::get_num_relays();
    auto gain = rig.bind("crv_cutoff");
    // Binding registers two relays, and destroying the binding must remove both.
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), relays_before + 2);

    auto& parameter = rig.processor.parameter("crv_cutoff");
    std::thread host([&] { parameter.setValueNotifyingHost(0.4f); });
    host.join();
    // Destroyed while the change made on the host thread may still be waiting for delivery.
    gain.reset();
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), relays_before);
    MessageThreadRelay::deliver_pending(); // must not reach the destroyed binding
    pump_messages(20);
}

} // namespace host_parameter_tests_cpp
} // namespace vlmr::test
