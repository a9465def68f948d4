/*
 * Checks the action buttons: the lighten helper, toggled tooltips, state colours of SVG and text
 * buttons, click signal order and image-button opacities. Each fixture loads the embedded colour
 * table before building its button, by making EmbeddedColours its first member or calling
 * load_embedded_colours first, since colour handles resolve when they are made. Mouse states are
 * driven through the component-level handlers enter, leave and down, and results are read back
 * from single pixels of a snapshot.
 */
#include "ButtonTestSupport.h"

#include "widgets/ButtonLook.h"
#include "widgets/ImageActionButton.h"
#include "widgets/SvgActionButton.h"
#include "widgets/TextActionButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlmr::test
{
namespace action_button_tests_cpp
{
struct LightenCase
{
    juce::uint32 in;
    juce::uint32 out;
};

class Lighten : public ::testing::TestWithParam<LightenCase>
{};

TEST_P(Lighten, MovesTwoSeventhsTowardsWhiteAndKeepsAlpha)
{
    load_embedded_colours();
    EXPECT_EQ(lighten(juce::Colour(GetParam().in)).getARGB(), GetParam().out);
}

// Each channel moves two sevenths of its distance to 255 and drops the fraction: black 0 gives 72
// (0x48), 0x10 gives 16 + 239 x 2/7 = 84 (0x54), 0x80 gives 164 (0xa4); white stays white and
// alpha 0x40 is untouched.
INSTANTIATE_TEST_SUITE_P(ButtonLook, Lighten,
                         ::testing::Values(LightenCase { 0xffffffff, 0xffffffff },
                                           LightenCase { 0xff000000, 0xff484848 },
                                           LightenCase { 0x401080ff, 0x4054a4ff }));

struct TooltipCase
{
    bool on;
    const char* tooltip_off;
    const char* expected;
};

class ToggledTooltip : public ::testing::TestWithParam<TooltipCase>
{};

TEST_P(ToggledTooltip, OffTextOnlyWhileOffAndGiven)
{
    load_embedded_colours();
    const auto& c = GetParam();
    SvgActionButton svg(white_square_svg, static_cast<int>(sizeof(white_square_svg)));
    ImageActionButton image(juce::Image(juce::Image::ARGB, 4, 4, true), 1.0f, 1.0f, 1.0f);
    // Both buttons are set up through their Layoutable base; find_string_attribute hands back a
    // pointer that is written through.
    for (Layoutable* layoutable : { static_cast<Layoutable*>(&svg), static_cast<Layoutable*>(&image) })
    {
        layoutable->tooltip = "tooltip";
        *layoutable->find_string_attribute("tooltip_off") = c.tooltip_off;
    }
    svg.setToggleState(c.on, juce::dontSendNotification);
    image.setToggleState(c.on, juce::dontSendNotification);

    EXPECT_EQ(svg.get_tooltip(), c.expected);
    EXPECT_EQ(image.get_tooltip(), c.expected);
}

// The off text shows only while the button is off and the text is not empty; otherwise the plain
// tooltip shows.
INSTANTIATE_TEST_SUITE_P(ActionButtons, ToggledTooltip,
                         ::testing::Values(TooltipCase { false, "switch on", "switch on" },
                                           TooltipCase { true, "switch on", "tooltip" },
                                           TooltipCase { false, "", "tooltip" }));

struct SvgButtonTest : ::testing::Test
{
    EmbeddedColours colours;
    SvgButtonTest()
    {
        button.off_clr.name = "dialog_red";
        button.on_clr.name = "dialog_green";
        button.setBounds(0, 0, 40, 40);
        button.setVisible(true);
    }

    juce::Colour centre() { return pixel(button, 20, 20); }

    SvgActionButton button { white_square_svg, static_cast<int>(sizeof(white_square_svg)) };
};

TEST_F(SvgButtonTest, WhiteOfTheSymbolTakesTheStateColour)
{
    // The centre pixel can only equal a named colour exactly when that colour is opaque.
    ASSERT_EQ(named("dialog_red").getAlpha(), 255);
    EXPECT_EQ(centre(), named("dialog_red"));

    enter(button);
    EXPECT_EQ(centre(), lighten(named("dialog_red")));

    // A press while still off already shows the on colour, lightened.
    down(button);
    EXPECT_EQ(centre(), lighten(named("dialog_green")));

    button.setToggleState(true, juce::dontSendNotification);
    leave(button);
    EXPECT_EQ(centre(), named("dialog_green"));

    // Disabled shows the disabled symbol colour even though the toggle state is on.
    button.setEnabled(false);
    EXPECT_EQ(centre(), named("symb_disabled"));
}

TEST_F(SvgButtonTest, ClickSignalsBracketTheFrameworkMouseDown)
{
    std::vector<std::string> seen;
    Receiver receiver;
    button.on_click.connect(receiver, [&](bool, const juce::MouseEvent&) {
        seen.push_back(button.getState() == juce::Button::buttonDown ? "click:down" : "click:up");
    });
    button.after_click.connect(receiver, [&](bool) {
        seen.push_back(button.getState() == juce::Button::buttonDown ? "after:down" : "after:up");
    });

    down(button);

    // on_click runs before the framework handles the press, so the state still reads up;
    // after_click runs once the button is down.
    EXPECT_EQ(seen, (std::vector<std::string> { "click:up", "after:down" }));
}

TEST_F(SvgButtonTest, HoverAloneIsNoToggleStateChange)
{
    std::vector<bool> states;
    Receiver receiver;
    button.on_toggle_state_change.connect(receiver, [&](bool on) { states.push_back(on); });

    enter(button);
    EXPECT_TRUE(states.empty());
    leave(button);
    // Entering emits nothing; leaving emits once with the current state, false, though the toggle
    // did not change.
    EXPECT_EQ(states.size(), 1u);
    button.setToggleState(true, juce::dontSendNotification);
    down(button);
    EXPECT_EQ(states, (std::vector<bool> { false, true }));
}

TEST_F(SvgButtonTest, RenamedColourShowsAfterResize)
{
    button.off_clr.name = "dialog_green";
    // The width goes from 40 to 41 so a resize really happens; the renamed colour is only picked
    // up then.
    button.setBounds(0, 0, 41, 41);
    EXPECT_EQ(centre(), named("dialog_green"));
}

TEST(SvgActionButton, TextThatIsNoDrawableShowsNothing)
{
    load_embedded_colours();
    const char broken[] = "not an image";
    SvgActionButton button(broken, static_cast<int>(sizeof(broken)));
    button.setBounds(0, 0, 20, 20);
    EXPECT_EQ(pixel(button, 10, 10).getAlpha(), 0);
}

struct ImageButtonTest : ::testing::Test
{
    EmbeddedColours colours;
    ImageButtonTest()
    {
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        image.clear(image.getBounds(), juce::Colours::blue);
        button = std::make_unique<ImageActionButton>(image, 0.2f, 0.6f, 1.0f);
        button->setBounds(0, 0, 20, 20);
        button->setVisible(true);
    }

    int alpha() { return pixel(*button, 10, 10).getAlpha(); }

    std::unique_ptr<ImageActionButton> button;
};

// Opacities hand over as 8-bit alpha; one step of rounding either way.
TEST_F(ImageButtonTest, StatesShowThePlainImageAtTheirOpacity)
{
    // 0.2 x 255 = 51; the normal, hover and pressed opacities are 0.2, 0.6 and 1.0 as passed to
    // the constructor.
    EXPECT_NEAR(alpha(), 0.2 * 255, 1.5);
    enter(*button);
    EXPECT_NEAR(alpha(), 0.6 * 255, 1.5);
    down(*button);
    EXPECT_NEAR(alpha(), 255, 1.5);
    // With alpha forced back to 1 the pixel is the plain blue of the image, so only opacity
    // changes between states.
    EXPECT_EQ(pixel(*button, 10, 10).withAlpha(1.0f), juce::Colours::blue);
}

// The layout text sets the opacities after construction; they must reach the framework.
TEST_F(ImageButtonTest, OpacitySetByTheLayoutTextShows)
{
    *button->find_float_attribute("opacity_normal") = 0.8f;
    EXPECT_NEAR(alpha(), 0.8 * 255, 1.5);
}

struct TextButtonTest : ::testing::Test
{
    EmbeddedColours colours;
    TextButtonTest()
    {
        button.text_clr.name = "dialog_green";
        button.setBounds(0, 0, 60, 20);
        button.setVisible(true);
        button.resized();
    }

    juce::Colour left_edge() { return pixel(button, 0, 10); }

    TextActionButton button { "" };
};

TEST_F(TextButtonTest, BorderOnlyWhenAsked)
{
    EXPECT_EQ(left_edge().getAlpha(), 0);

    // The border is one pixel wide at x 0: x 1 stays transparent.
    button.draw_border = 1.0f;
    button.border_strength = 1.0f;
    EXPECT_EQ(left_edge(), named("dialog_green"));
    EXPECT_EQ(pixel(button, 1, 10).getAlpha(), 0);
}

TEST_F(TextButtonTest, DisabledColourWhateverTheMouseDoes)
{
    button.draw_border = 1.0f;
    button.setEnabled(false);
    EXPECT_EQ(left_edge(), named("text_disabled"));
    // Hover and press lighten nothing while disabled.
    press(button);
    EXPECT_EQ(left_edge(), named("text_disabled"));
}

TEST_F(TextButtonTest, HoverAndPressLightenEachOnce)
{
    button.draw_border = 1.0f;
    enter(button);
    EXPECT_EQ(left_edge(), lighten(named("dialog_green")));
    down(button);
    // Hover lightens once and a press lightens the hovered colour again.
    EXPECT_EQ(left_edge(), lighten(lighten(named("dialog_green"))));
}

TEST_F(TextButtonTest, TextAttributeBecomesTheButtonTextOnLayout)
{
    *button.find_string_attribute("text") = "SAVE";
    // The width changes from 60 to 61 so layout runs and copies the text attribute into the button
    // text.
    button.setBounds(0, 0, 61, 20);
    EXPECT_EQ(button.getButtonText(), "SAVE");
}
} // namespace action_button_tests_cpp
} // namespace vlmr::test
