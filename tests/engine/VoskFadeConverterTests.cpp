/*
 * Checks how VoskFadeConverter turns the fade_1_center and fade_2_center parameters into two
 * crossfade positions. The second parameter holds an offset after the first center, and the
 * converter adds a fixed gap on top. Each test builds a FadeRig whose parameters start at plain
 * 0.2 and 0.3. It then reads or moves positions through the converter and checks the underlying
 * parameter values, including that one move undoes as a single step.
 */
#include "engine/VoskFadeConverter.h"
#include "state/HostParameterFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace vosk_fade_converter_tests_cpp
{

// Members initialise in declaration order, so rig must come before the make() calls and the
// converter must follow fade_1 and fade_2; the constructor body then runs with all of them in
// place.
struct FadeRig
{
    FadeRig()
    {
        set_plain(*fade_1, 0.2f);
        set_plain(*fade_2, 0.3f);
    }

    static void set_plain(PluginParam& param, float plain)
    {
        // Maps the plain value through the parameter's own range to 0..1 and sets it through the
        // undoable path.
        param.value->set_value01_undoable(param.value->get_range().convertTo0to1(plain));
    }

    std::shared_ptr<PluginParam> make(const juce::String& id)
    {
        return std::make_shared<PluginParam>(rig.processor.parameter(id), get_param_def(id).decimals, 15);
    }

    HostParameterRig rig;
    std::shared_ptr<PluginParam> fade_1 = make("fade_1_center");
    std::shared_ptr<PluginParam> fade_2 = make("fade_2_center");
    VoskFadeConverter converter { fade_1, fade_2 };
};

constexpr float tolerance = 1e-5f;

TEST(VoskFadeConverter, SecondFadeSitsAfterTheFirstByItsOffsetAndTheGap)
{
    FadeRig f;
    EXPECT_NEAR(f.converter.fade_1_center(), 0.2f, tolerance);
    // With the rig's values this is 0.2 for the center plus the 0.3 offset plus the gap.
    EXPECT_NEAR(f.converter.fade_2_position(), 0.2f + 0.3f + VoskFadeConverter::gap, tolerance);
}

TEST(VoskFadeConverter, DraggingTheSecondFadeBeforeTheFirstStopsJustAfterIt)
{
    FadeRig f;
    // 0.05 lies before the first center at 0.2, so the offset clamps to 0 and the position lands
    // at 0.2 plus the gap instead of at 0.05.
    f.converter.set_fade_2_position(0.05f);
    EXPECT_NEAR(f.fade_2->get_value(), 0.0f, tolerance);
    EXPECT_NEAR(f.converter.fade_2_position(), 0.2f + VoskFadeConverter::gap, tolerance);

    // Past the first center the offset becomes 0.7 - 0.2 - gap, so the requested position is met
    // exactly.
    f.converter.set_fade_2_position(0.7f);
    EXPECT_NEAR(f.converter.fade_2_position(), 0.7f, tolerance);
}

TEST(VoskFadeConverter, MovingTheFirstFadeKeepsTheSecondWhereItWas)
{
    FadeRig f;
    const auto second = f.converter.fade_2_position();

    // The offset shrinks from 0.3 to 0.15, so 0.35 + 0.15 + gap still equals the earlier position.
    f.converter.set_fade_1_center(0.35f);
    EXPECT_NEAR(f.converter.fade_1_center(), 0.35f, tolerance);
    EXPECT_NEAR(f.converter.fade_2_position(), second, tolerance);

    // Past the second crossfade it stops there; below zero it stops at zero.
    f.converter.set_fade_1_center(2.0f);
    // 2.0 stops at the second position minus the gap, which is 0.5, leaving an offset of 0.
    EXPECT_NEAR(f.converter.fade_1_center(), 0.5f, tolerance);
    EXPECT_NEAR(f.fade_2->get_value(), 0.0f, tolerance);
    f.converter.set_fade_1_center(-1.0f);
    EXPECT_NEAR(f.converter.fade_1_center(), 0.0f, tolerance);
    EXPECT_NEAR(f.converter.fade_2_position(), second, tolerance);
}

TEST(VoskFadeConverter, AMoveIsOneUndoableStep)
{
    FadeRig f;
    // Let the parameter tree store the starting values first, outside the history.
    ASSERT_TRUE(pump_until([&] {
        return f.rig.processor.stored_value("fade_1_center") == f.fade_1->get_value() &&
               f.rig.processor.stored_value("fade_2_center") == f.fade_2->get_value();
    }));
    f.rig.undo_manager.clearUndoHistory();
    f.rig.undo_manager.begin_transaction("move fade");
    f.converter.set_fade_1_center(0.1f);
    // The host parameter tree writes parameter changes into its tree on its own timer.
    ASSERT_TRUE(pump_until([&] { return f.rig.undo_manager.canUndo(); }));
    // Opening another transaction closes "move fade", so the undo below reverts both parameters in
    // one step.
    f.rig.undo_manager.begin_transaction("next");

    ASSERT_TRUE(f.rig.undo_manager.undo());
    EXPECT_NEAR(f.converter.fade_1_center(), 0.2f, tolerance);
    EXPECT_NEAR(f.fade_2->get_value(), 0.3f, tolerance);
}

} // namespace vosk_fade_converter_tests_cpp
} // namespace vlmr::test
