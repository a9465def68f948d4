/*
 * Checks the custom LookAndFeel. parse_menu_markers reads markers in menu item text.
 * drawPopupMenuItem turns those markers into ticks and crosses, and draws inactive, highlighted
 * and separator items. The menu background and colour scheme take their colours from the registry,
 * a combo box gets its popup options, and alert icons get their colours. Colours are stored under
 * registry names before drawing, so sampled pixels can be compared exactly.
 */
#include "widgets/LookAndFeel.h"

#include "uikit/ColourRegistry.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace look_and_feel_tests_cpp
{
// A one-character string used below as the cross marker.
const juce::String section = juce::String::charToString(static_cast<juce::juce_wchar>(0xa7));

TEST(LookAndFeelMenuMarkers, PercentSwitchesMarkersOnAndAllMarkersLeaveTheShownText)
{
    struct Case
    {
        juce::String text;
        juce::String shown;
        bool crossed;
        bool tick_active;
    };
    // The rows show the rules. A % anywhere switches markers on, and then every %, $ and section
    // character is removed from the shown text. The section character crosses an item, and a %
    // without a $ makes the tick inactive. Text with no % is shown unchanged. literal_menu_text
    // protects text that contains markers, so it comes back as written.
    const Case cases[] = {
        { "Plain", "Plain", false, true },
        { "No%pe", "Nope", false, false },
        { "Gone" + section + "%", "Gone", true, false },
        { "%Off" + section + "$", "Off", true, true },
        { "%%Ticked$", "Ticked", false, true },
        { "Costs $5 " + section + "2", "Costs $5 " + section + "2", false, true },
        { LookAndFeel::literal_menu_text("50%" + section + " Kick$"), "50%" + section + " Kick$", false, true },
    };
    for (const auto& c : cases)
    {
        const auto parsed = LookAndFeel::parse_menu_markers(c.text);
        EXPECT_EQ(parsed.shown, c.shown) << c.text;
        EXPECT_EQ(parsed.crossed, c.crossed) << c.text;
        EXPECT_EQ(parsed.tick_active, c.tick_active) << c.text;
    }
}

// Distinct colours, so each sampled pixel shows whether a tick, a cross or text was drawn.
constexpr juce::uint32 tick_clr = 0xff00ff00;
constexpr juce::uint32 tick_off = 0xff0000ff;
constexpr juce::uint32 tick_inactive = 0xff808080;
constexpr juce::uint32 text_clr = 0xffffff00;
constexpr juce::uint32 highlight = 0xff400040;

// A 400 x 60 item: its mark area is 39 pixels wide at x 6 (centre 25.5, 30), the
// mark square 15.6 pixels. (31, 30) lies inside the dot but off the cross;
// (18, 23) lies on the cross's diagonal, outside the dot.
struct MenuItemTest : testing::Test
{
    // Both text colours are the same, so text pixels do not depend on the highlight.
    MenuItemTest()
    {
        auto& registry = ColourRegistry::shared();
        registry.set("popup_tick_clr", tick_clr);
        registry.set("popup_tick_off", tick_off);
        registry.set("popup_tick_inactive", tick_inactive);
        registry.set("popup_text_normal", text_clr);
        registry.set("popup_text_highlighted", text_clr);
        registry.set("popup_back_highlighted", highlight);
    }

    // Arguments follow JUCE's drawPopupMenuItem: separator, active, highlighted, ticked, no
    // submenu, the text, the shortcut, and no icon or text colour.
    juce::Image draw(const juce::String& text, bool ticked, bool active = true, bool highlighted = false,
                     const juce::String& shortcut = {}, bool separator = false)
    {
        juce::Image image(juce::Image::ARGB, 400, 60, true);
        juce::Graphics g(image);
        look.drawPopupMenuItem(g, { 0, 0, 400, 60 }, separator, active, highlighted, ticked, false, text, shortcut,
                               nullptr, nullptr);
        return image;
    }

    static juce::uint32 dot(const juce::Image& image) { return image.getPixelAt(31, 30).getARGB(); }
    static juce::uint32 cross(const juce::Image& image) { return image.getPixelAt(18, 23).getARGB(); }

    // Scans the whole image, so the result does not depend on where the glyphs land.
    static int max_alpha(const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax(alpha, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
        return alpha;
    }

    LookAndFeel look;
};

TEST_F(MenuItemTest, TicksAndCrossesFollowTheMarkers)
{
    struct Case
    {
        juce::String text;
        bool ticked;
        juce::uint32 dot;
        juce::uint32 cross;
    };
    // A ticked item draws the dot, and its colour is inactive when % comes without $. An unticked
    // item is crossed only when markers are on and the section character is present. The cross is
    // drawn in the off colour with $ and the inactive colour without it. With no %, nothing is
    // drawn at either point.
    const Case cases[] = {
        { "Ticked", true, tick_clr, 0 },
        { "%Ticked, tick inactive", true, tick_inactive, 0 },
        { "%Ticked, tick active$", true, tick_clr, 0 },
        { "%Crossed" + section, false, 0, tick_inactive },
        { "%Crossed" + section + "$", false, 0, tick_off },
        { "No percent" + section, false, 0, 0 },
        { "Plain", false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto image = draw(c.text, c.ticked);
        EXPECT_EQ(dot(image), c.dot) << c.text;
        EXPECT_EQ(cross(image), c.cross) << c.text;
    }
}

TEST_F(MenuItemTest, AnInactiveItemDrawsItsTextAtHalfAlphaAndNeverItsShortcut)
{
    // An inactive item's strongest text pixel drops to about half alpha.
    EXPECT_EQ(max_alpha(draw("MMMM", false)), 255);
    EXPECT_NEAR(max_alpha(draw("MMMM", false, false)), 128, 1);

    const auto without = draw("Item", false);
    const auto with = draw("Item", false, true, false, "Ctrl+Z");
    // Every third pixel must match with and without the shortcut, so the shortcut text is never
    // drawn.
    for (int x = 0; x < 400; x += 3)
        for (int y = 0; y < 60; y += 3)
            ASSERT_EQ(with.getPixelAt(x, y), without.getPixelAt(x, y)) << x << ", " << y;
}

TEST_F(MenuItemTest, OnlyAnActiveHighlightedItemGetsTheHighlightBackground)
{
    // The highlight fills the item except its corner pixel, and an inactive item gets no
    // highlight.
    EXPECT_EQ(draw("Item", false, true, true).getPixelAt(1, 1).getARGB(), highlight);
    EXPECT_EQ(draw("Item", false, false, true).getPixelAt(1, 1).getARGB(), 0u);
    EXPECT_EQ(draw("Item", false, true, true).getPixelAt(0, 0).getARGB(), 0u) << "one pixel stays clear";
}

TEST_F(MenuItemTest, ASeparatorIsOneFaintLineHalfWayDown)
{
    const auto image = draw({}, false, true, false, {}, true);
    // The separator is one row at y 30, the middle of the 60-pixel item, with alpha 76. The rows
    // above and below it are clear.
    EXPECT_EQ(image.getPixelAt(200, 30).getAlpha(), 76);
    EXPECT_EQ(image.getPixelAt(200, 29).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(200, 31).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(4, 30).getAlpha(), 0) << "five pixels left clear at each end";
}

TEST(LookAndFeel, MenuBackgroundAndSchemeTakeNamedColours)
{
    auto& registry = ColourRegistry::shared();
    registry.set("popup_back_clr", 0xff102030);
    registry.set("panel_back_clr", 0xff131313);
    registry.set("shade5", 0xff909090);
    LookAndFeel look;
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    // The menu background is filled edge to edge with the named colour.
    look.drawPopupMenuBackground(g, 20, 20);
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xff102030u);
    EXPECT_EQ(image.getPixelAt(19, 19).getARGB(), 0xff102030u);

    // The scheme's widget background comes from panel_back_clr and its outline from shade5.
    const auto& scheme = look.getCurrentColourScheme();
    EXPECT_EQ(scheme.getUIColour(juce::LookAndFeel_V4::ColourScheme::UIColour::widgetBackground).getARGB(),
              0xff131313u);
    EXPECT_EQ(scheme.getUIColour(juce::LookAndFeel_V4::ColourScheme::UIColour::outline).getARGB(), 0xff909090u);
    EXPECT_EQ(look.getPopupMenuFont().getHeight(), 20.0f);
}

TEST(LookAndFeel, ComboMenusOpenOnTheBoxAtItsWidthAndRowHeight)
{
    LookAndFeel look;
    juce::ComboBox box;
    box.setBounds(0, 0, 180, 24);
    box.addItem("one", 1);
    box.addItem("two", 7);
    box.setSelectedId(7, juce::dontSendNotification);
    juce::Label label;
    label.setSize(180, 22);
    // The popup targets the box and keeps the selected id 7 visible. It takes the box's width as
    // its minimum and the label's height as its row height. It marks no initial selection and
    // leaves the column count unset.
    const auto options = look.getOptionsForComboBoxPopupMenu(box, label);
    EXPECT_EQ(options.getTargetComponent(), &box);
    EXPECT_EQ(options.getItemThatMustBeVisible(), 7);
    EXPECT_EQ(options.getMinimumWidth(), 180);
    EXPECT_EQ(options.getStandardItemHeight(), 22);
    EXPECT_EQ(options.getInitiallySelectedItemId(), 0);
    EXPECT_EQ(options.getMaximumNumColumns(), 0);
}

// The icon square of a 400 x 200 alert: 130 pixels at (-13, -13). (20, 90) lies
// inside the round icon and (30, 100) inside the triangle, both clear of the
// icon's character.
TEST(LookAndFeel, AlertIconsTakeTheNamedColourExceptTheWarning)
{
    ColourRegistry::shared().set("alert_icon_clr", 0xff123456);
    // Draws one icon on a transparent canvas, so an icon type that draws nothing leaves a zero
    // pixel.
    const auto draw = [](juce::MessageBoxIconType type) {
        juce::Image image(juce::Image::ARGB, 400, 200, true);
        juce::Graphics g(image);
        LookAndFeel::draw_alert_icon(g, type, { -13, -13, 130, 130 });
        return image;
    };
    EXPECT_EQ(draw(juce::MessageBoxIconType::InfoIcon).getPixelAt(20, 90).getARGB(), 0xff123456u);
    EXPECT_EQ(draw(juce::MessageBoxIconType::QuestionIcon).getPixelAt(20, 90).getARGB(), 0xff123456u);
    // The warning triangle ignores the named colour and uses a fixed one.
    EXPECT_EQ(draw(juce::MessageBoxIconType::WarningIcon).getPixelAt(30, 100).getARGB(), 0x66ff2a00u);
    EXPECT_EQ(draw(juce::MessageBoxIconType::NoIcon).getPixelAt(20, 90).getARGB(), 0u);
}
} // namespace look_and_feel_tests_cpp
} // namespace vlmr
