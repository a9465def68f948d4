#include "SyncRig.h"
#include "uikit/FloatValueSyncer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr::test
{
namespace float_value_syncer_tests_cpp
{
// What the host sees of a parameter's gestures.
struct HostGestures : juce::AudioProcessorParameter::Listener
{
    explicit HostGestures(juce::AudioProcessorParameter& watched) : parameter(watched) { parameter.addListener(this); }
    ~HostGestures() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int, bool starting) override { seen.push_back(starting); }

    juce::AudioProcessorParameter& parameter;
    std::vector<bool> seen;
};

struct FloatValueSyncerTest : ::testing::Test
{
    FloatValueSyncerTest()
    {
        rig.undo._on_new_transaction.connect(log, [this](juce::String name) { transactions.add(name); });
    }

    SyncRig rig;
    SignalLog log;
    juce::StringArray transactions;
};

// Host parameters reach the history through the parameter tree's timer, modulation settings
// straight through their node: both must come out as one step named after the parameter.
struct EditCase
{
    const char* id;
    bool is_host;
    float real;
    const char* undo_name;
};

class OneEditIsOneUndoStep : public FloatValueSyncerTest, public ::testing::WithParamInterface<EditCase>
{};

TEST_P(OneEditIsOneUndoStep, NamedAfterTheParameterAndUndoneAtOnce)
{
    const auto& edit = GetParam();
    auto param = edit.is_host ? rig.host_param(edit.id) : rig.dyn_param(edit.id);
    const float before = param->get_value();
    FloatValueSyncer syncer(param->value, &rig.undo);
    log.record_real(syncer._on_float_value_changed);

    syncer.set_value_with_gesture(edit.real);
    EXPECT_FLOAT_EQ(param->get_value(), edit.real);
    EXPECT_EQ(transactions.joinIntoString("|"), edit.undo_name);
    ASSERT_FALSE(log.reals.empty()); // the widget hears its own edit come back
    EXPECT_FLOAT_EQ(log.reals.back(), edit.real);
    if (edit.is_host)
    {
        ASSERT_TRUE(rig.settle(edit.id));
    }

    EXPECT_EQ(rig.undo.getUndoDescription(), edit.undo_name);
    ASSERT_TRUE(rig.undo.undo());
    EXPECT_FLOAT_EQ(param->get_value(), before);
    EXPECT_FLOAT_EQ(log.reals.back(), before); // and the undo shows in it too
    EXPECT_FALSE(rig.undo.canUndo());
}

INSTANTIATE_TEST_SUITE_P(FloatValueSyncer, OneEditIsOneUndoStep,
                         ::testing::Values(EditCase { "wave_1_pitch", true, 12.0f, "change TrsPitch" },
                                           EditCase { "wave_1_mute", true, 1.0f, "change Mute Trs" },
                                           EditCase { "A", false, 2.5f, "change A" }));

TEST_F(FloatValueSyncerTest, GestureWithSeveralChangesIsOneStepAndOneHostGesture)
{
    auto param = rig.host_param("wave_2_gain");
    HostGestures host(rig.host.processor.parameter("wave_2_gain"));
    FloatValueSyncer syncer(param->value, &rig.undo);

    syncer.begin_gesture();
    param->value->set_value01_undoable(0.2f);
    ASSERT_TRUE(rig.settle("wave_2_gain")); // a timer tick inside the drag lands in the same step
    param->value->set_value01_undoable(0.9f);
    syncer.end_gesture();
    ASSERT_TRUE(rig.settle("wave_2_gain"));

    EXPECT_EQ(host.seen, (std::vector<bool> { true, false }));
    EXPECT_EQ(transactions.joinIntoString("|"), "change BdyGain");
    ASSERT_TRUE(rig.undo.undo());
    EXPECT_FLOAT_EQ(param->get_value01(), 0.5f);
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST_F(FloatValueSyncerTest, EditToTheCurrentValueStillFramesAGestureButChangesNothing)
{
    auto param = rig.host_param("wave_1_mute");
    HostGestures host(rig.host.processor.parameter("wave_1_mute"));
    FloatValueSyncer syncer(param->value, &rig.undo);
    log.record_real(syncer._on_float_value_changed);

    syncer.set_value_with_gesture(0.0f);

    EXPECT_EQ(host.seen, (std::vector<bool> { true, false }));
    EXPECT_EQ(transactions.joinIntoString("|"), "change Mute Trs");
    EXPECT_TRUE(log.reals.empty());
    EXPECT_FALSE(rig.undo.canUndo()); // an empty transaction leaves no step
}

TEST_F(FloatValueSyncerTest, WithoutUndoManagerTheEditIsMadeWithoutTransaction)
{
    auto param = rig.dyn_param("S");
    FloatValueSyncer syncer(param->value, nullptr);

    syncer.set_value_with_gesture(0.25f);
    syncer.begin_gesture();
    syncer.end_gesture();

    EXPECT_FLOAT_EQ(param->get_value(), 0.25f);
    EXPECT_TRUE(transactions.isEmpty());
}

// The signal speaks the parameter's units; a value announced outside 0..1 is held at the ends.
TEST_F(FloatValueSyncerTest, ChangesFromElsewhereArriveInRealUnitsWithinTheRange)
{
    auto param = rig.host_param("wave_1_pitch");
    FloatValueSyncer syncer(param->value, &rig.undo);
    log.record_real(syncer._on_float_value_changed);

    rig.set_host_value01("wave_1_pitch", 0.75f); // as automation on the message thread does
    param->value->set_value01(1.5f);             // announced as given, then read back clamped

    ASSERT_EQ(log.reals.size(), 3u);
    EXPECT_FLOAT_EQ(log.reals[0], 12.0f);
    EXPECT_FLOAT_EQ(log.reals[1], 24.0f);
    EXPECT_FLOAT_EQ(log.reals[2], 24.0f);
    EXPECT_TRUE(transactions.isEmpty());
}

// Changed on a host thread: the parameter hands the change over to the message thread, where the
// newest value arrives; a syncer that is gone by then is skipped while a live one is served.
TEST_F(FloatValueSyncerTest, OffThreadChangesArriveOnTheMessageThreadAndSkipADestroyedSyncer)
{
    auto param = rig.host_param("wave_1_pitch");
    FloatValueSyncer live(param->value, &rig.undo);
    log.record_real(live._on_float_value_changed);
    auto doomed = std::make_unique<FloatValueSyncer>(param->value, &rig.undo);
    SignalLog doomed_log;
    doomed_log.record_real(doomed->_on_float_value_changed);

    std::thread host([&] {
        for (float v : { 0.1f, 0.7f, 0.75f })
            param->value->set_value01(v);
    });
    host.join();
    EXPECT_TRUE(log.reals.empty()); // nothing ran on the host thread
    doomed.reset();

    ASSERT_TRUE(pump_until([&] { return ! log.reals.empty() && log.reals.back() == 12.0f; }));
    EXPECT_TRUE(log.on_message_thread);
    EXPECT_TRUE(doomed_log.reals.empty());
}
} // namespace float_value_syncer_tests_cpp
} // namespace vlmr::test
