#include "SliderTestSupport.h"
#include "state/PluginParam.h"
#include "widgets/SliderSyncer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr::test
{
namespace slider_widget_tests_cpp
{
struct SliderWidgetTest : ::testing::Test
{
    SliderWidgetTest()
    {
        slider_colours::register_all();
        rig.undo._on_new_transaction.connect(log, [this](juce::String name) { transactions.add(name); });
    }

    // A modulation-source setting: its edits reach the history at once, without the host
    // parameter tree's timer.
    std::shared_ptr<PluginParam> setting_at(const juce::String& type_id, float value01)
    {
        auto param = rig.dyn_param(type_id);
        param->value->set_value01(value01);
        rig.undo.clearUndoHistory();
        return param;
    }

    int undo_steps()
    {
        int steps = 0;
        for (; rig.undo.canUndo(); ++steps)
            rig.undo.undo();
        return steps;
    }

    SyncRig rig;
    SignalLog log;
    juce::StringArray transactions;
};

TEST_F(SliderWidgetTest, UnboundWidgetPaintsItsOwnProportionAndWithoutStyleSolidRed)
{
    SliderWidget bar(std::make_shared<FlatBarSliderStyle>());
    SliderWidget bare(nullptr);
    for (auto* widget : { &bar, &bare })
    {
        widget->setRange(0.0, 10.0);
        widget->setValue(2.5);
        widget->setBounds(0, 0, 60, 200);
    }

    const auto with_style = snapshot_of(bar);
    EXPECT_EQ(pixel(with_style, 30, 190), slider_colours::value); // the lowest quarter is filled
    EXPECT_EQ(pixel(with_style, 30, 140), slider_colours::back);
    EXPECT_EQ(bar.last_value, -1.0f); // only a bound paint records what it drew

    const auto without_style = snapshot_of(bare);
    for (auto [x, y] : { std::pair { 0, 0 }, { 30, 100 }, { 59, 199 } })
        EXPECT_EQ(pixel(without_style, x, y), ColourRegistry::unknown_colour);
}

// Rotary horizontal-vertical drag: right and up raise the value, 250 pixels of combined
// movement sweep the whole range, and the whole drag is one undo step named after the value.
struct DragCase
{
    float dx;
    float dy;
    float expected01;
};

class SliderDrag : public SliderWidgetTest, public ::testing::WithParamInterface<DragCase>
{};

TEST_P(SliderDrag, MovesAlongTheParameterCurveAsOneUndoStep)
{
    BoundBar bar(rig, setting_at("A", 0.4f));
    MouseScript mouse(bar.widget);

    mouse.down({ 30.0f, 100.0f });
    mouse.drag_by(GetParam().dx / 2.0f, GetParam().dy / 2.0f);
    mouse.drag_by(GetParam().dx, GetParam().dy);
    mouse.up();

    EXPECT_NEAR(bar.param->get_value01(), GetParam().expected01, 1e-5f);
    EXPECT_EQ(transactions.joinIntoString("|"), "change A");
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_NEAR(bar.param->get_value01(), 0.4f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(SliderWidget, SliderDrag,
                         ::testing::Values(DragCase { 0.0f, -50.0f, 0.6f }, DragCase { 50.0f, 0.0f, 0.6f },
                                           DragCase { 25.0f, -25.0f, 0.6f }, DragCase { -30.0f, 55.0f, 0.06f },
                                           DragCase { 0.0f, -400.0f, 1.0f }));

TEST_F(SliderWidgetTest, RightDragNeverChangesTheParameterAndGoesToTheParent)
{
    struct Parent : juce::Component
    {
        void mouseDown(const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } parent;
    BoundBar bar(rig, setting_at("S", 0.5f));
    parent.addAndMakeVisible(bar.widget);
    MouseScript mouse(bar.widget);
    mouse.down({ 30.0f, 100.0f }); // a left press first leaves the framework ready to drag
    mouse.up();
    rig.undo.clearUndoHistory();

    const auto right = juce::ModifierKeys::rightButtonModifier;
    mouse.down({ 30.0f, 100.0f }, right);
    mouse.drag_by(40.0f, -120.0f, right);
    mouse.up(right);

    EXPECT_EQ(parent.presses, 1);
    EXPECT_FLOAT_EQ(bar.param->get_value01(), 0.5f);
    EXPECT_NEAR(bar.widget.valueToProportionOfLength(bar.widget.getValue()), 0.5, 1e-6);
    EXPECT_FALSE(rig.undo.canUndo());
}

// The framework's own guard: while the right button is held, a move of the slider is not
// written to the parameter.
TEST_F(SliderWidgetTest, SliderMovedWhileTheRightButtonIsHeldWritesNothing)
{
    BoundBar bar(rig, setting_at("S", 0.5f));
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::rightButtonModifier;
    bar.widget.setValue(0.9, juce::sendNotificationSync);
    juce::ModifierKeys::currentModifiers = saved;

    EXPECT_FLOAT_EQ(bar.param->get_value01(), 0.5f);
}

TEST_F(SliderWidgetTest, DoubleClickAndAltClickResetToTheDefaultAsOneUndoStep)
{
    for (const bool alt_click : { false, true })
    {
        SCOPED_TRACE(alt_click ? "alt-click" : "double-click");
        transactions.clear();
        BoundBar bar(rig, setting_at("A", 0.9f));
        MouseScript mouse(bar.widget);
        if (alt_click)
        {
            const auto alt =
                juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
            mouse.down({ 30.0f, 100.0f }, alt);
            mouse.up(alt);
        }
        else
        {
            mouse.double_click();
        }

        EXPECT_NEAR(bar.param->get_value01(), bar.param->value->get_default_value01(), 1e-6f);
        EXPECT_EQ(transactions.joinIntoString("|"), "change A");
        EXPECT_EQ(undo_steps(), 1);
    }
}

// A wheel step moves 0.15 of the range per unit of wheel; Shift, Ctrl or Alt make it a tenth.
// Each step is its own undo step.
TEST_F(SliderWidgetTest, WheelStepsAreSingleUndoStepsAndModifiersMakeThemFine)
{
    struct Case
    {
        juce::ModifierKeys mods;
        float step01;
    };
    for (const auto& [mods, step01] :
         { Case { {}, 0.03f }, Case { juce::ModifierKeys::shiftModifier, 0.003f },
           Case { juce::ModifierKeys::ctrlModifier, 0.003f }, Case { juce::ModifierKeys::altModifier, 0.003f } })
    {
        SCOPED_TRACE(mods.getRawFlags());
        transactions.clear();
        BoundBar bar(rig, setting_at("S", 0.5f));
        MouseScript mouse(bar.widget);

        mouse.wheel(0.2f, mods);
        EXPECT_NEAR(bar.param->get_value01(), 0.5f + step01, 1e-5f);
        mouse.wheel(-0.4f, mods);
        EXPECT_NEAR(bar.param->get_value01(), 0.5f - step01, 1e-5f);

        EXPECT_EQ(transactions.joinIntoString("|"), "change S|change S");
        EXPECT_EQ(undo_steps(), 2);
        EXPECT_NEAR(bar.param->get_value01(), 0.5f, 1e-6f);
    }
}

TEST_F(SliderWidgetTest, WheelOverADisabledWidgetGoesToItsParent)
{
    struct Parent : juce::Component
    {
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } parent;
    BoundBar bar(rig, setting_at("S", 0.5f));
    parent.addAndMakeVisible(bar.widget);
    bar.widget.setEnabled(false);

    MouseScript(bar.widget).wheel(0.5f);

    EXPECT_EQ(parent.wheels, 1);
    EXPECT_FLOAT_EQ(bar.param->get_value01(), 0.5f);
}

TEST_F(SliderWidgetTest, ChangesFromTheParameterMoveTheSliderWithoutWritingBack)
{
    BoundBar bar(rig, setting_at("S", 0.5f));
    int widget_changes = 0;
    bar.widget.onValueChange = [&] { ++widget_changes; };

    bar.param->value->set_value01(0.8f); // as an undo or a patch load does

    EXPECT_NEAR(bar.widget.getValue(), 0.8, 1e-6);
    EXPECT_EQ(widget_changes, 1);
    EXPECT_TRUE(transactions.isEmpty());
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST_F(SliderWidgetTest, RebindingKeepsTheSyncerForTheSameParameterAndReplacesItForAnother)
{
    auto first = setting_at("S", 0.5f);
    auto second = setting_at("D", 0.2f);
    BoundBar bar(rig, first);
    const auto* syncer = bar.widget.get_syncer();

    bar.widget.bind(first, &rig.undo);
    EXPECT_EQ(bar.widget.get_syncer(), syncer);

    bar.widget.bind(second, &rig.undo);
    EXPECT_EQ(&bar.widget.get_syncer()->get_value(), second->value.get());
    EXPECT_NEAR(bar.widget.valueToProportionOfLength(bar.widget.getValue()), 0.2, 1e-5);
    first->value->set_value01(0.9f); // the old parameter no longer moves the slider
    EXPECT_NEAR(bar.widget.valueToProportionOfLength(bar.widget.getValue()), 0.2, 1e-5);

    MouseScript(bar.widget).wheel(0.2f);
    EXPECT_NEAR(second->get_value01(), 0.23f, 1e-5f);
    EXPECT_FLOAT_EQ(first->get_value01(), 0.9f);
}

// Counts the repaints a component asks for without any window: the framework tells a cached
// image about every repaint of a visible component before it looks for a peer.
struct RepaintProbe : juce::CachedComponentImage
{
    explicit RepaintProbe(SliderWidget& watched) : widget(watched) {}
    void paint(juce::Graphics& g) override { widget.paint(g); }
    bool invalidateAll() override { return ++repaints > 0; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++repaints > 0; }
    void releaseResources() override {}

    SliderWidget& widget;
    int repaints = 0;
};

// The poll is the only path for a change that sends no notification (a host setting the
// parameter on its own thread without telling anyone): it must show within the poll interval,
// and an idle widget must not repaint at all.
TEST_F(SliderWidgetTest, PollRepaintsOnlyWhatChangedElsewhereWithinItsInterval)
{
    BoundBar bar(rig, rig.host_param("wave_2_gain"));
    bar.widget.setVisible(true);
    snapshot_of(bar.widget); // a paint records what shows
    auto* probe = new RepaintProbe(bar.widget);
    bar.widget.setCachedComponentImage(probe);
    probe->repaints = 0; // installing it repaints once

    pump_messages(4 * SliderWidget::poll_interval_ms);
    EXPECT_EQ(probe->repaints, 0);

    std::thread host([this] {
        // The framework's plain setter: stores the value and tells nobody.
        juce::AudioProcessorParameter& parameter = rig.host.processor.parameter("wave_2_gain");
        parameter.setValue(0.8f);
    });
    host.join();
    const auto changed_at = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE(pump_until([&] { return probe->repaints > 0; }, 1000));
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - changed_at, 3.0 * SliderWidget::poll_interval_ms);

    snapshot_of(bar.widget);
    EXPECT_FLOAT_EQ(bar.widget.last_value, 0.8f);
    EXPECT_FLOAT_EQ(bar.widget.last_modulated, 0.8f); // at rest both are the same
}
} // namespace slider_widget_tests_cpp
} // namespace vlmr::test
