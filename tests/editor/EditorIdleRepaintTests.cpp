#include "editor/VoskUi.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"
#include "support/RepaintCounter.h"
#include "uikit/PollTicker.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace editor_idle_repaint_tests_cpp
{
const auto* const factory_patches = testing::AddGlobalTestEnvironment(new test::FactoryPatchesEnvironment);

class EditorIdleRepaint : public testing::Test
{
protected:
    void SetUp() override
    {
        editor->setVisible(true);
        editor->setCachedComponentImage(new test::RepaintCounter(*editor, repaints, &asked));
        // The first render, the first pitch texts and the first ticks, in real time.
        for (int tick = 0; tick < 20; ++tick)
        {
            test::pump_messages(PollTicker::interval_ms);
            paint_what_was_asked_for();
        }
    }

    // Whatever was asked for is painted at once, as a window would paint it: widgets compare
    // with what they painted last.
    void paint_what_was_asked_for()
    {
        if (repaints > painted)
            editor->createComponentSnapshot(editor->getLocalBounds());
        painted = repaints;
    }

    // The repaints asked for over some ticks of the shared clock, run by the test.
    int repaints_over(int ticks)
    {
        repaints = painted = 0;
        for (int tick = 0; tick < ticks; ++tick)
        {
            PollTicker::advance(1);
            paint_what_was_asked_for();
        }
        return repaints;
    }

    VoskProcessor processor;
    std::unique_ptr<VoskUi> editor = std::make_unique<VoskUi>(EngineSurface(processor));
    int repaints = 0;
    int painted = 0;
    juce::Rectangle<int> asked;
};

// In software as through OpenGL, the root layout repaints the whole editor every eleventh of its
// 100 ms ticks: once in 33 ticks of the shared clock, whatever their phase. Nothing else asks for
// a repaint while nothing changes.
TEST_F(EditorIdleRepaint, AnIdleEditorAsksOnlyForTheRootLayoutsWholeRepaintOnceIn33Ticks)
{
    ASSERT_TRUE(editor->opengl_disabled);
    for (int period = 0; period < 2; ++period)
    {
        asked = {};
        EXPECT_EQ(repaints_over(33), 1);
        EXPECT_EQ(asked, editor->getLocalBounds());
    }
}

TEST_F(EditorIdleRepaint, AHostAutomationIsRepaintedWithinTwoTicks)
{
    auto& gain = *processor.get_vosk_model().param_registry->get_param("wave_1_gain")->value;
    gain.set_value01(gain.get_value01() > 0.5f ? 0.25f : 0.75f);
    EXPECT_GT(repaints_over(2), 0);
}
} // namespace editor_idle_repaint_tests_cpp
} // namespace vlmr
