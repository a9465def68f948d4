#include "editor/VoskUi.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"
#include "uikit/PollTicker.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace
{
const auto* const factory_patches = testing::AddGlobalTestEnvironment(new test::FactoryPatchesEnvironment);

// Counts the repaints the editor or any of its components asks for: every repaint passes the
// framework's cached-image hook of each ancestor on its way to the window, which an offscreen
// editor does not have.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter(int& counter) : count(counter) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return counted(); }
    bool invalidate(const juce::Rectangle<int>&) override { return counted(); }
    void releaseResources() override {}

private:
    bool counted()
    {
        ++count;
        return false;
    }

    int& count;
};

class EditorIdleRepaint : public testing::Test
{
protected:
    void SetUp() override
    {
        editor->setVisible(true);
        editor->setCachedComponentImage(new RepaintCounter(repaints));
        // The first render, the first pitch texts and the first ticks.
        repaints_over(20);
    }

    // The repaints asked for over some ticks of the shared clock. Whatever was asked for is
    // painted at once, as a window would paint it: widgets compare with what they painted last.
    int repaints_over(int ticks)
    {
        repaints = 0;
        int painted = 0;
        for (int tick = 0; tick < ticks; ++tick)
        {
            test::pump_messages(PollTicker::interval_ms);
            if (repaints > painted)
                editor->createComponentSnapshot(editor->getLocalBounds());
            painted = repaints;
        }
        return repaints;
    }

    VoskProcessor processor;
    std::unique_ptr<VoskUi> editor = std::make_unique<VoskUi>(EngineSurface(processor));
    int repaints = 0;
};

TEST_F(EditorIdleRepaint, AnOpenEditorWithNothingChangingAsksForNoRepaint)
{
    EXPECT_EQ(repaints_over(20), 0);
}

TEST_F(EditorIdleRepaint, AHostAutomationIsRepaintedWithinTwoTicks)
{
    auto& gain = *processor.get_vosk_model().param_registry->get_param("wave_1_gain")->value;
    gain.set_value01(gain.get_value01() > 0.5f ? 0.25f : 0.75f);
    EXPECT_GT(repaints_over(2), 0);
}
} // namespace
} // namespace vlmr
