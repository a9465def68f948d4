#include "InstanceRig.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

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
}

INSTANTIATE_TEST_SUITE_P(CopyTiming, UndoGrouping, testing::Values(0, 30, 150),
                         [](const auto& param_info) { return "pump" + std::to_string(param_info.param) + "ms"; });

} // namespace
} // namespace vlmr::test
