/*
 * Checks LabeledSlider, which lays out a caption label above or beside a slider and passes its
 * attributes on to them. configure copies how the layout reader works: it writes attributes by
 * name and then calls apply_attributes, and setBounds does the layout afterwards. The tests cover
 * the hide_label threshold, caption placement by bar orientation, making the style by name, what
 * binding a parameter sets, and caption colours when a slider is picked in the shared "slider"
 * selection group.
 */
#include "SliderTestSupport.h"
#include "state/PluginParam.h"
#include "widgets/LabeledSlider.h"
#include "widgets/SelectionGroups.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace labeled_slider_tests_cpp
{
struct LabeledSliderTest : ::testing::Test
{
    LabeledSliderTest() { slider_colours::register_all(); }

    // As the layout reader does: attributes set by name, then applied, then laid out.
    static void configure(LabeledSlider& s, std::initializer_list<std::pair<const char*, float>> numbers,
                          const juce::String& style = "bar")
    {
        for (auto [name, value] : numbers)
            *s.find_float_attribute(name) = value;
        *s.find_string_attribute("style") = style;
        s.apply_attributes();
    }

    SyncRig rig;
    SelectionGroups groups;
};

TEST_F(LabeledSliderTest, HideLabelOfExactlyOneGivesTheWholeHeightToTheSlider)
{
    struct Case
    {
        float hide_label;
        bool caption_shown;
        int slider_height;
    };
    // Only exactly 1 hides the caption and gives the slider all 200 pixels. Any smaller value
    // leaves the caption 60 pixels and the slider 140.
    for (const auto& c : { Case { 1.0f, false, 200 }, Case { 0.99f, true, 140 }, Case { 0.0f, true, 140 } })
    {
        LabeledSlider s(nullptr);
        configure(s, { { "hide_label", c.hide_label } });
        s.setBounds(0, 0, 60, 200);
        EXPECT_EQ(s.get_label().isVisible(), c.caption_shown) << c.hide_label;
        EXPECT_EQ(s.get_slider().getHeight(), c.slider_height) << c.hide_label;
    }
}

// A horizontal bar's caption starts where the bar starts; a vertical bar's is centred.
TEST_F(LabeledSliderTest, CaptionFollowsTheBarsOrientationAndMargin)
{
    struct Case
    {
        int width;
        int height;
        float h_just;
        int caption_x;
    };
    // A 200 x 60 bar lies horizontally: its margin is 0.05 * 200 = 10, its caption starts at x 10,
    // and h_just becomes -1. A 60 x 200 bar is vertical: its caption starts at x 0, h_just becomes
    // 0, and the slider sits at 0.05 * 60 = 3.
    for (const auto& c : { Case { 200, 60, -1.0f, 10 }, Case { 60, 200, 0.0f, 0 } })
    {
        LabeledSlider s(nullptr);
        configure(s, { { "bar_margin_w", 0.05f }, { "h_just", 0.5f } });
        s.setBounds(0, 0, c.width, c.height);
        EXPECT_EQ(s.get_label().h_just, c.h_just) << c.width;
        EXPECT_EQ(s.get_label().getX(), c.caption_x) << c.width;
        EXPECT_EQ(s.get_slider().getX(), static_cast<int>(0.05f * static_cast<float>(c.width))) << c.width;
    }
}

TEST_F(LabeledSliderTest, StyleIsMadeByNameOnceAndAnUnknownNameLeavesARedSlider)
{
    LabeledSlider s(nullptr);
    s.tooltip = "from the layout";
    configure(s, {});
    const auto* bar = s.get_slider().get_style();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->name(), "bar");
    // Applying again with the same style name keeps the same style object and its state.
    s.apply_attributes();
    EXPECT_EQ(s.get_slider().get_style(), bar); // same name: the style and its state stay
    EXPECT_EQ(s.get_slider().get_tooltip(), "from the layout");
    EXPECT_EQ(s.get_label().get_tooltip(), "from the layout");

    // Names are matched with case, so "Bar" makes no style, and the slider paints the registry's
    // unknown colour.
    configure(s, {}, "Bar");
    EXPECT_EQ(s.get_slider().get_style(), nullptr);
    s.setBounds(0, 0, 60, 200);
    EXPECT_EQ(pixel(snapshot_of(s.get_slider()), 30, 70), ColourRegistry::unknown_colour);
}

TEST_F(LabeledSliderTest, BindingShowsTheShortNameOnceAndKeepsTheLayoutTooltip)
{
    LabeledSlider s(nullptr);
    s.tooltip = "layout tip";
    auto param = rig.host_param("wave_1_pitch");

    // Binding sets the caption to the parameter's short name and copies its id into def_id and
    // key. The tooltip from the layout is kept.
    s.bind(param, &rig.undo);
    EXPECT_EQ(s.get_label().text, "Pitch");
    EXPECT_EQ(s.def_id, "wave_1_pitch");
    EXPECT_EQ(s.key, "wave_1_pitch");
    EXPECT_EQ(s.get_slider().get_param(), param.get());
    EXPECT_EQ(s.get_tooltip(), "layout tip");

    s.get_label().set_text("renamed");
    // A second bind leaves a caption that has already been set alone.
    s.bind(param, &rig.undo);
    EXPECT_EQ(s.get_label().text, "renamed");
}

// The group learns of a press through its mouse listener on the member and its children.
TEST_F(LabeledSliderTest, SelectingASliderColoursItsCaptionUnlessItIgnoresTheSelection)
{
    LabeledSlider first(&groups);
    LabeledSlider second(&groups);
    LabeledSlider ignoring(&groups);
    LabeledSlider fixed(nullptr);
    *ignoring.find_float_attribute("ignore_sel") = 1.0f;
    for (auto* s : { &first, &second, &ignoring, &fixed })
    {
        configure(*s, {});
        s->setBounds(0, 0, 60, 200);
    }
    auto group = groups.get(LabeledSlider::group_name);
    const auto press_on = [&](LabeledSlider& s) {
        // The group gets the left-button press directly, as if its mouse listener had caught it on
        // the slider.
        group->mouseDown(MouseScript(s.get_slider()).at({ 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    };

    press_on(first);
    EXPECT_TRUE(first.get_slider().selected);
    EXPECT_EQ(first.get_label().text_clr.name, "slider_selected_text");
    first.setBounds(0, 0, 70, 210); // a new layout keeps the selected caption
    EXPECT_EQ(first.get_label().text_clr.name, "slider_selected_text");

    // Pressing a second member deselects the first and gives its caption the normal text colour
    // back.
    press_on(second);
    EXPECT_FALSE(first.get_slider().selected);
    EXPECT_EQ(first.get_label().text_clr.name, "slider_normal_text");
    EXPECT_EQ(second.get_label().text_clr.name, "slider_selected_text");

    // ignore_sel lets the slider take part in the selection, but its caption keeps the bar value
    // colour.
    press_on(ignoring);
    EXPECT_TRUE(ignoring.get_slider().selected);
    EXPECT_EQ(ignoring.get_label().text_clr.name, "bar_slider_val");
    EXPECT_EQ(group->_the_selected.get(), static_cast<Selectable*>(&ignoring));

    EXPECT_EQ(groups.get(LabeledSlider::group_name), group); // one group "slider" for all
    // A slider made without groups never joins one, so it has no selection.
    EXPECT_EQ(fixed._the_selected.get(), nullptr);           // never joined
}
} // namespace labeled_slider_tests_cpp
} // namespace vlmr::test
