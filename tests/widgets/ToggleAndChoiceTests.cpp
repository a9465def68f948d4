/*
 * Tests TextToggleButton, ChoiceWidget and ModSrcValueWidget by driving their attributes, signals
 * and mouse handlers and then reading text, state, undo transactions or painted pixels. Toggle
 * tests cover fixed against state text, the "state" string attribute, which state changes emit
 * on_new_state and on_state_changed, radio grouping from a fractional group_id, and the border and
 * circle colours in each mouse state. Choice tests bind the widget to parameter "A" of a SyncRig
 * so that clicks go through its undo manager. Meter tests feed a constant FixedSource and check
 * which columns of one pixel row are painted.
 */
#include "ButtonTestSupport.h"

#include "modulation/IModSrc.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/Synth.h"
#include "uikit/SyncRig.h"
#include "uikit/TestWidgets.h"
#include "widgets/ButtonLook.h"
#include "widgets/ChoiceWidget.h"
#include "widgets/ModSrcValueWidget.h"
#include "widgets/TextToggleButton.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace toggle_and_choice_tests_cpp
{
struct TextCase
{
    const char* text;
    bool on;
    const char* shown;
};

class ToggleText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(ToggleText, FixedTextOrStateText)
{
    load_embedded_colours();
    TextToggleButton button;
    button.text = GetParam().text;
    button.setToggleState(GetParam().on, juce::sendNotification);
    // apply_attributes is what turns text and the toggle state into the shown text and tooltip, so
    // it runs after both are set.
    button.apply_attributes();
    EXPECT_EQ(button.getButtonText(), GetParam().shown);
    EXPECT_EQ(button.get_tooltip(), juce::String("Button state is set to: ") + GetParam().shown);
}

// An empty text lets the state choose the label: "ON" when on, "OFF" when off; a non-empty text is
// shown in either state.
INSTANTIATE_TEST_SUITE_P(TextToggleButton, ToggleText,
                         ::testing::Values(TextCase { "PLAY", true, "PLAY" }, TextCase { "PLAY", false, "PLAY" },
                                           TextCase { "", true, "ON" }, TextCase { "", false, "OFF" }));

struct StateCase
{
    const char* state;
    bool on;
};

class ToggleStateAttribute : public ::testing::TestWithParam<StateCase>
{};

TEST_P(ToggleStateAttribute, OnlyExactLowerCaseOnSwitchesOn)
{
    load_embedded_colours();
    TextToggleButton button;
    *button.find_string_attribute("state") = GetParam().state;
    // The string attribute is read by apply_attributes; the comparison is case-sensitive, so "On"
    // leaves the button off.
    button.apply_attributes();
    EXPECT_EQ(button.getToggleState(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(TextToggleButton, ToggleStateAttribute,
                         ::testing::Values(StateCase { "on", true }, StateCase { "On", false }, StateCase { "", false },
                                           StateCase { "off", false }));

struct ToggleSignals : ::testing::Test
{
    EmbeddedColours colours;
    ToggleSignals()
    {
        button.on_new_state.connect(receiver, [this](bool on) { states.push_back(on); });
        button.on_state_changed.connect(receiver, [this] { ++changes; });
    }

    TextToggleButton button;
    Receiver receiver;
    std::vector<bool> states;
    int changes = 0;
};

// Code that shows a stored setting sets the state silently; the switch's action (which writes
// that setting) must not run.
TEST_F(ToggleSignals, SilentStateRunsNoActionButShowsTheText)
{
    // Even with no notification, the shown text follows the state.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(button.getButtonText(), "ON");

    // A notifying change emits each signal exactly once, with on_new_state carrying the new state.
    button.setToggleState(false, juce::sendNotification);
    EXPECT_EQ(states, (std::vector<bool> { false }));
    EXPECT_EQ(changes, 1);
}

TEST_F(ToggleSignals, ClickTogglesAndReports)
{
    button.setBounds(0, 0, 40, 20);
    button.setVisible(true);
    click(button);
    EXPECT_TRUE(button.getToggleState());
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.back());
}

TEST(TextToggleButton, SameFractionalGroupIdMakesOneRadioGroup)
{
    load_embedded_colours();
    juce::Component panel;
    TextToggleButton a, b;
    for (auto* button : { &a, &b })
    {
        // Both buttons share one parent, since a radio group links siblings of the same parent.
        panel.addAndMakeVisible(*button);
        button->group_id = 1.7f;
        button->setBounds(0, 0, 20, 20);
        // group_id is applied when resized runs, so resized is called after the field is set.
        button->resized();
    }
    // 1.7 ends up as radio group 1.
    EXPECT_EQ(a.getRadioGroupId(), 1);

    a.setToggleState(true, juce::sendNotification);
    // Switching b on in the same group turns a off.
    b.setToggleState(true, juce::sendNotification);
    EXPECT_FALSE(a.getToggleState());
}

struct ToggleLook : ::testing::Test
{
    EmbeddedColours colours;
    ToggleLook()
    {
        button.on_clr.name = "dialog_green";
        button.off_clr.name = "dialog_red";
        button.draw_border = 1.0f;
        button.border_strength = 2.0f;
        button.draw_text = 0.0f;
        button.setBounds(0, 0, 60, 20);
        button.setVisible(true);
    }

    // Pixel (0, 10) lies on the left border, halfway down the 20 px high button.
    juce::Colour edge() { return pixel(button, 0, 10); }

    TextToggleButton button;
};

TEST_F(ToggleLook, StateColours)
{
    EXPECT_EQ(edge(), named("dialog_red"));
    enter(button);
    EXPECT_EQ(edge(), lighten(named("dialog_red")));
    // While pressed, the border previews the state a release would switch to, lightened: green
    // when off, and red once the state is on.
    down(button);
    EXPECT_EQ(edge(), lighten(named("dialog_green")));
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(edge(), lighten(named("dialog_red")));
    up(button);
    leave(button);
    // After up and leave end the press and hover, the border shows the plain on colour.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(edge(), named("dialog_green"));
    // A disabled button draws its border in text_disabled whatever its state.
    button.setEnabled(false);
    EXPECT_EQ(edge(), named("text_disabled"));
}

TEST_F(ToggleLook, CircleModeRingOnlyWhileOn)
{
    button.draw_circle = 1.0f;
    button.draw_border = 0.0f;
    button.circle_thick = 0.1f;                            // ring 2 px wide around an 16 px ring square at (2, 2)
    EXPECT_EQ(pixel(button, 10, 10), named("dialog_red")); // the dot
    // While off only the dot is drawn; the ring area at (10, 2) stays transparent.
    EXPECT_EQ(pixel(button, 10, 2).getAlpha(), 0);

    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(pixel(button, 10, 10), named("dialog_green"));
    // When on, the dot takes the on colour and the ring is drawn in the off colour.
    EXPECT_EQ(pixel(button, 10, 2), named("dialog_red"));
}

struct ChoiceTest : ::testing::Test
{
    EmbeddedColours colours;
    ChoiceTest()
    {
        rig.undo._on_new_transaction.connect(receiver, [this](juce::String name) { transactions.add(name); });
        widget.setBounds(0, 0, 100, 50);
        widget.dot_on_clr.name = "dialog_green";
        widget.dot_off_clr.name = "dialog_red";
    }

    // The parameter's range is skewed, so a real value goes through convertTo0to1 rather than
    // being divided by 10.
    void set_real(float real)
    {
        const auto& range = param->value->get_range();
        param->value->set_value01(range.convertTo0to1(real));
    }

    // Clicks are delivered to the widget's observer, not to the widget itself.
    void left_click() { widget.get_observer().mouseDown(make_mouse_event(widget)); }

    SyncRig rig;
    std::shared_ptr<PluginParam> param = rig.dyn_param("A"); // 0..10 s, skewed
    Receiver receiver;
    juce::StringArray transactions;
    ChoiceWidget widget;
};

TEST_F(ChoiceTest, LeftClickAdvancesAndWrapsAsOneEdit)
{
    widget.choices = { "one", "two", "three" };
    widget.bind(param, &rig.undo);
    // A real value of 2 selects the third choice, so the first click wraps to index 0 and the
    // second moves to index 1.
    set_real(2.0f);
    int choices = 0;
    widget.on_choice.connect(receiver, [&] { ++choices; });

    left_click();

    EXPECT_EQ(widget.current_index(), 0);
    // One click makes exactly one undo transaction, named "change A" after the parameter.
    EXPECT_EQ(transactions.joinIntoString("|"), "change A");
    EXPECT_EQ(choices, 1);
    left_click();
    EXPECT_EQ(widget.current_index(), 1);
}

TEST_F(ChoiceTest, UnboundWidgetIgnoresClicks)
{
    widget.choices = { "one", "two" };
    left_click();
    // Unbound, the widget reports index -1 and starts no transaction.
    EXPECT_EQ(widget.current_index(), -1);
    EXPECT_TRUE(transactions.isEmpty());
}

TEST_F(ChoiceTest, DotsMarkTheCurrentChoice)
{
    widget.choices = { "", "", "" }; // no glyphs over the dots
    widget.bind(param, &rig.undo);
    set_real(1.0f);
    // dot row 10 px high at y 40; cells of 10 px start at (100 - 30) / 2
    EXPECT_EQ(pixel(widget, 50, 45), named("dialog_green"));
    // Cells cover x 35–45, 45–55 and 55–65; real 1 selects the middle one, so x 50 is green, x 40
    // and x 60 red and x 30 outside every cell.
    EXPECT_EQ(pixel(widget, 40, 45), named("dialog_red"));
    EXPECT_EQ(pixel(widget, 60, 45), named("dialog_red"));
    EXPECT_EQ(pixel(widget, 30, 45).getAlpha(), 0);
}

TEST_F(ChoiceTest, SwitchShowsNoDots)
{
    widget.choices = { "", "" };
    widget.as_switch = 1.0f;
    widget.bind(param, &rig.undo);
    // as_switch suppresses the dot row, so the pixel where the first dot's cell would lie stays
    // transparent.
    EXPECT_EQ(pixel(widget, 45, 45).getAlpha(), 0);
}

// A mod source that returns one fixed value for every voice and globally, with the polarity given
// at construction.
class FixedSource : public IModSrc
{
public:
    FixedSource(Synth& owner_synth, float v, bool is_bipolar_source)
        : IModSrc("fixed", owner_synth),
          value(v),
          bipolar(is_bipolar_source)
    {}
    float get_voice_value(int) override { return value; }
    float get_value() override { return value; }
    bool is_bipolar() const override { return bipolar; }

    float value;
    bool bipolar;
};

struct BarCase
{
    float value;
    bool bipolar;
    int from;
    int to; // exclusive
};

// A bipolar bar runs from the centre to the value: the left half at -1, the right half at 1.
class SourceMeter : public ::testing::TestWithParam<BarCase>
{};

TEST_P(SourceMeter, BarCoversItsShare)
{
    load_embedded_colours();
    Synth synth(1, std::make_shared<ModSrcProvider>(), nullptr);
    const auto& c = GetParam();
    ModSrcValueWidget meter(std::make_shared<FixedSource>(synth, c.value, c.bipolar));
    meter.setBounds(0, 0, 100, 10);
    // poll reads the source value, and the snapshot then paints the bar.
    meter.poll();
    const auto image = snapshot(meter);
    // Each column of row 5 must be painted exactly when it falls in [from, to).
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(image.getPixelAt(x, 5).getAlpha() > 0, x >= c.from && x < c.to) << "x = " << x;
}

// 0.25 covers the first quarter; 1.5 covers no more than the full width. Bipolar -0.5 runs from
// the centre at 50 back by a quarter of the width, to 25.
INSTANTIATE_TEST_SUITE_P(ModSrcValueWidget, SourceMeter,
                         ::testing::Values(BarCase { 0.25f, false, 0, 25 }, BarCase { 1.5f, false, 0, 100 },
                                           BarCase { -1.0f, true, 0, 50 }, BarCase { 1.0f, true, 50, 100 },
                                           BarCase { -0.5f, true, 25, 50 }));

TEST(ModSrcValueWidget, WithoutSourcePaintsNothing)
{
    load_embedded_colours();
    // With no source, poll and paint leave the widget transparent.
    ModSrcValueWidget meter(nullptr);
    meter.setBounds(0, 0, 100, 10);
    meter.poll();
    EXPECT_EQ(snapshot(meter).getPixelAt(0, 5).getAlpha(), 0);
}
} // namespace toggle_and_choice_tests_cpp
} // namespace vlmr::test
