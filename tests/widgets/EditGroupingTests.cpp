#include "SliderTestSupport.h"
#include "engine/InstanceRig.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"
#include "uikit/ButtonSyncer.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace edit_grouping_tests_cpp
{

// Wheel steps on a slider and clicks on a switch in quick succession, on the instance's own
// host parameters: each is one step named after its parameter, undone one at a time, and the
// state is unsaved from the first one on. Nothing is pumped in between, so no periodic copy of
// the parameters can sort the edits into their steps.
TEST(EditGrouping, WheelStepsAndClicksInQuickSuccessionAreOneStepEach)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    // Whatever the product writes into the undo history while its start-up patch settles is not
    // an edit of the producer's.
    pump_messages(start_up_settle_ms);
    ASSERT_FALSE(model.the_state->is_dirty());

    const auto gain = model.param_registry->get_param("wave_1_gain");
    const auto mute = model.param_registry->get_param("wave_1_mute");
    slider_colours::register_all();
    SliderWidget slider(std::make_shared<FlatBarSliderStyle>());
    slider.setBounds(0, 0, 60, 200);
    slider.bind(gain, model.undo_manager);
    juce::ToggleButton mute_switch;
    ButtonSyncer mute_syncer(mute->value, mute_switch, model.undo_manager);
    MouseScript mouse(slider);

    const float gain_before = gain->get_value01();
    mouse.wheel(0.2f);
    mouse.wheel(0.2f);
    mute_switch.setToggleState(true, juce::sendNotificationSync);
    mouse.wheel(-0.4f);
    mute_switch.setToggleState(false, juce::sendNotificationSync);
    EXPECT_TRUE(model.the_state->is_dirty());

    auto names = model.undo_manager->getUndoDescriptions();
    std::reverse(names.begin(), names.end());
    const auto gain_step = gain->value->undo_name;
    const auto mute_step = mute->value->undo_name;
    const juce::StringArray expected { gain_step, gain_step, mute_step, gain_step, mute_step };
    EXPECT_EQ(names.joinIntoString("|"), expected.joinIntoString("|"));

    model.undo_manager->undo();
    EXPECT_EQ(mute->get_value01(), 1.0f);
    model.undo_manager->undo();
    model.undo_manager->undo();
    EXPECT_EQ(mute->get_value01(), 0.0f);
    model.undo_manager->undo();
    model.undo_manager->undo();
    EXPECT_FLOAT_EQ(gain->get_value01(), gain_before);
    EXPECT_FALSE(model.undo_manager->canUndo());
    EXPECT_FALSE(model.the_state->is_dirty());
}

} // namespace edit_grouping_tests_cpp
} // namespace vlmr::test
