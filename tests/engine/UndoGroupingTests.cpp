#include "InstanceRig.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{
namespace
{

// An editor's edit of one parameter: a step named after it, a host gesture and a value.
void edit(VoskModel& model, const juce::String& id, float value01)
{
    const auto param = model.param_registry->get_param(id);
    ASSERT_NE(param, nullptr) << id;
    auto& value = *param->value;
    model.undo_manager->begin_transaction(value.undo_name);
    value.begin_gesture();
    value.set_value01_undoable(value01);
    value.end_gesture();
    model.undo_manager->end_transaction();
}

float value01_of(VoskModel& model, const juce::String& id)
{
    return model.param_registry->get_param(id)->get_value01();
}

struct Edit
{
    const char* id;
    float value01;
};

// Wheel steps on one slider, then a click on a switch, then a step on another slider.
const Edit edits[] = { { "wave_1_gain", 0.55f },
                       { "wave_1_gain", 0.60f },
                       { "wave_1_gain", 0.65f },
                       { "wave_1_mute", 1.0f },
                       { "crv_pitch", 0.25f } };

constexpr int load_settle_ms = 600;

// The host parameter tree is copied into the state on a 100 ms timer; whether that copy runs
// between two edits or not at all must not change what the history holds.
class UndoGrouping : public testing::TestWithParam<int>
{};

TEST_P(UndoGrouping, EveryGestureIsOneNamedStepThatMarksTheStateUnsaved)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    auto& undo = *model.undo_manager;
    // What happens right after the start-up patch loaded is the load's own settling, not an edit.
    pump_messages(load_settle_ms);
    ASSERT_FALSE(model.the_state->is_dirty());

    juce::StringArray expected_names;
    std::vector<float> before;
    for (const auto& e : edits)
    {
        before.push_back(value01_of(model, e.id));
        edit(model, e.id, e.value01);
        expected_names.add(model.param_registry->get_param(e.id)->value->undo_name);
        if (GetParam() > 0)
            pump_messages(GetParam());
        EXPECT_TRUE(model.the_state->is_dirty()) << e.id;
    }

    // The framework lists the newest step first.
    auto names = undo.getUndoDescriptions();
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(names, expected_names);

    for (size_t i = std::size(edits); i-- > 0;)
    {
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_FLOAT_EQ(value01_of(model, edits[i].id), before[i]) << "step " << i;
    }
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(model.the_state->is_dirty());

    for (size_t i = 0; i < std::size(edits); ++i)
    {
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_FLOAT_EQ(value01_of(model, edits[i].id), edits[i].value01) << "step " << i;
    }
    EXPECT_FALSE(undo.canRedo());
}

INSTANTIATE_TEST_SUITE_P(CopyTiming, UndoGrouping, testing::Values(0, 30, 150),
                         [](const auto& param_info) { return "pump" + std::to_string(param_info.param) + "ms"; });

// Counts the values a parameter receives on the message thread.
struct MessageThreadWrites : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++count;
    }
    void parameterGestureChanged(int, bool) override {}

    std::atomic<int> count { 0 };
};

// The copy into the tree runs on the message thread while a host thread keeps changing a
// parameter: it must record the changes, never hand an older value back to the parameter.
TEST(UndoGrouping, TheCopyIntoTheTreeNeverUndoesAHostThreadChange)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    pump_messages(load_settle_ms);
    auto* mute = model.host_state->getParameter("wave_1_mute");
    MessageThreadWrites writes;
    mute->addListener(&writes);

    constexpr int changes = 20001;
    std::atomic<bool> done { false };
    std::thread host([&] {
        for (int i = 1; i <= changes; ++i)
            mute->setValueNotifyingHost(static_cast<float>(i % 2));
        done = true;
    });
    while (! done)
        model.host_state->copy_values_to_tree_undoable();
    host.join();
    model.host_state->copy_values_to_tree_undoable();
    mute->removeListener(&writes);

    EXPECT_EQ(writes.count.load(), 0);
    EXPECT_EQ(mute->getValue(), 1.0f);
    EXPECT_EQ(model.param_registry->get_param("wave_1_mute")->get_value01(), 1.0f);
    EXPECT_TRUE(model.the_state->is_dirty());
}

} // namespace
} // namespace vlmr::test
