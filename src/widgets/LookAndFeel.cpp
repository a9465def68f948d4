/*
 * Draws the framework's popup menus, combo-box menus and alert windows in colours taken from the
 * shared colour registry. Each menu item text goes through parse_menu_markers, which removes the
 * '%', '§' and '$' marks and turns them into flags; draw_item_mark then draws those flags as a
 * filled dot for a ticked item or a cross for a crossed one. literal_menu_text puts a control
 * character in front of a text so that it skips this parsing. drawPopupMenuItem lays out a row
 * from left to right: highlight, then an icon or mark slot, then an optional sub-menu arrow at the
 * right edge, then the fitted text. drawAlertBox frames and fills the window, has draw_alert_icon
 * cut the type's character out of a shape, and moves the text right when an icon is drawn.
 */
#include "widgets/LookAndFeel.h"

#include "uikit/ColourRegistry.h"

namespace vlmr
{
namespace look_and_feel_cpp
{
// Menu and alert colours are looked up at every draw so that they follow the registry.
juce::Colour named(const char* name)
{
    return juce::Colour(ColourRegistry::shared().lookup(name));
}

// Leads a text that is not to be parsed; a control character, so no name can start with it.
constexpr juce::juce_wchar literal_text_lead = 0x01;

constexpr juce::uint32 warning_icon_argb = 0x66ff2a00;
constexpr float separator_alpha = 0.3f;
} // namespace look_and_feel_cpp

// Any lead characters already in the text are removed first, so the result holds exactly one, at
// the front, and parse_menu_markers drops exactly that one with substring(1): "a%b" comes back as
// "a%b", not marked.
juce::String LookAndFeel::literal_menu_text(const juce::String& text)
{
    return juce::String::charToString(look_and_feel_cpp::literal_text_lead) +
           text.removeCharacters(juce::String::charToString(look_and_feel_cpp::literal_text_lead));
}

LookAndFeel::MenuItemText LookAndFeel::parse_menu_markers(const juce::String& text)
{
    if (text[0] == look_and_feel_cpp::literal_text_lead)
        return { text.substring(1), false, true };
    // A text without '%' keeps any '§' or '$' it holds, shown as written, with tick_active left
    // true.
    if (! text.containsChar('%'))
        return { text, false, true };
    // Example: "%§$Mute" shows "Mute", crossed and tick active; "%Solo" shows "Solo" with
    // tick_active false, because '$' is absent, so its tick is drawn in the inactive colour.
    const auto without_percent = text.removeCharacters("%");
    const juce::String cross = juce::String::charToString(static_cast<juce::juce_wchar>(0xa7)); // '§'
    return { without_percent.removeCharacters(cross + "$"), without_percent.contains(cross),
             without_percent.containsChar('$') };
}

LookAndFeel::LookAndFeel()
{
    // Only drawing code that reads the scheme at draw time sees these two; colours the
    // base derived from the scheme in its constructor stay as they are.
    auto& scheme = getCurrentColourScheme();
    scheme.setUIColour(ColourScheme::UIColour::widgetBackground, look_and_feel_cpp::named("panel_back_clr"));
    scheme.setUIColour(ColourScheme::UIColour::outline, look_and_feel_cpp::named("shade5"));
}

// Read on each call, so a change to popup_font_height shows at the next draw; item rows still
// rescale it to their own height.
juce::Font LookAndFeel::getPopupMenuFont()
{
    return juce::Font(popup_font_height);
}

void LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(popup_back.colour());
    g.fillRect(0, 0, width, height);
}

// The menu opens on the box, scrolls to the selected item, is at least as wide as the box and uses
// the label's height for its rows.
juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    return juce::PopupMenu::Options()
        .withTargetComponent(&box)
        .withItemThatMustBeVisible(box.getSelectedId())
        .withMinimumWidth(box.getWidth())
        .withStandardItemHeight(label.getHeight());
}

void LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool is_separator,
                                    bool is_active, bool is_highlighted, bool is_ticked, bool has_sub_menu,
                                    const juce::String& text, const juce::String& /*shortcut_text*/,
                                    const juce::Drawable* icon, const juce::Colour* /*text_colour*/)
{
    using namespace look_and_feel_cpp;
    if (is_separator)
    {
        draw_menu_separator(g, area);
        return;
    }
    // Inactive items draw at half alpha and never get the highlight; a highlighted active item
    // switches to its own text colour.
    auto text_colour = named("popup_text_normal").withMultipliedAlpha(is_active ? 1.0f : 0.5f);
    auto r = area.reduced(1);
    if (is_highlighted && is_active)
    {
        g.setColour(named("popup_back_highlighted"));
        g.fillRect(r);
        text_colour = named("popup_text_highlighted");
    }
    g.setColour(text_colour);

    // Side inset is at most 5 px and narrower on thin menus: width 60 gives 3 px, width 200 gives
    // 5 px.
    r.reduce(juce::jmin(5, area.getWidth() / 20), 0);
    const float row_height = static_cast<float>(r.getHeight());
    // Text is two thirds of the row height: a 24 px row gives a 16 px font.
    g.setFont(getPopupMenuFont().withHeight(row_height / 1.5f));
    const auto marks = parse_menu_markers(text);

    // The slot is taken even when there is neither icon nor mark, so all texts in a menu start at
    // the same x; an icon adds a further gap of a third of the row.
    const auto icon_area = r.removeFromLeft(juce::roundToInt(row_height / 1.5f)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin(g, icon_area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
        r.removeFromLeft(juce::roundToInt(row_height / 3.0f));
    }
    else
    {
        draw_item_mark(g, icon_area, is_ticked, marks);
        // draw_item_mark sets its own colour, so the text colour has to be set again before the
        // text is drawn.
        g.setColour(text_colour);
    }

    // The arrow takes its width from the right of r, which is passed by reference, before the text
    // gets what is left, less a 3 px margin.
    if (has_sub_menu)
        draw_sub_menu_arrow(g, r);
    r.removeFromRight(3);
    g.drawFittedText(marks.shown, r, juce::Justification::centredLeft, 1);
}

void LookAndFeel::draw_menu_separator(juce::Graphics& g, juce::Rectangle<int> area)
{
    auto r = area.reduced(5, 0);
    // Removes a little under half the height so that the 1 px line lands in the middle: a height
    // of 9 removes 4 rows and the line is drawn on row 4.
    r.removeFromTop(juce::roundToInt(static_cast<float>(r.getHeight()) * 0.5f - 0.5f));
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(look_and_feel_cpp::separator_alpha));
    g.fillRect(r.removeFromTop(1));
}

void LookAndFeel::draw_item_mark(juce::Graphics& g, juce::Rectangle<float> icon_area, bool is_ticked,
                                 const MenuItemText& marks)
{
    // The mark is 40% of the slot width and centred in it.
    const float side = icon_area.getWidth() * 0.4f;
    const auto mark = juce::Rectangle<float>(side, side).withCentre(icon_area.getCentre());
    // A tick takes precedence over a cross, so a ticked, crossed item shows only the dot; with
    // tick_active false both marks use the inactive colour.
    if (is_ticked)
    {
        g.setColour(look_and_feel_cpp::named(marks.tick_active ? "popup_tick_clr" : "popup_tick_inactive"));
        g.fillEllipse(mark);
    }
    else if (marks.crossed)
    {
        g.setColour(look_and_feel_cpp::named(marks.tick_active ? "popup_tick_off" : "popup_tick_inactive"));
        const float thickness = icon_area.getWidth() / 7.0f;
        g.drawLine({ mark.getTopLeft(), mark.getBottomRight() }, thickness);
        g.drawLine({ mark.getTopRight(), mark.getBottomLeft() }, thickness);
    }
}

void LookAndFeel::draw_sub_menu_arrow(juce::Graphics& g, juce::Rectangle<int>& r)
{
    // The size comes from the popup font's ascent, not from the row-scaled font. The arrow is an
    // open chevron pointing right, its tip 0.6 of its height to the right of its top and bottom
    // points.
    const float arrow_height = 0.6f * getPopupMenuFont().getAscent();
    const auto x = static_cast<float>(r.removeFromRight(static_cast<int>(arrow_height)).getX());
    const auto centre_y = static_cast<float>(r.getCentreY());
    juce::Path arrow;
    arrow.startNewSubPath(x, centre_y - arrow_height * 0.5f);
    arrow.lineTo(x + arrow_height * 0.6f, centre_y);
    arrow.lineTo(x, centre_y + arrow_height * 0.5f);
    g.strokePath(arrow, juce::PathStrokeType(2.0f));
}

void LookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& text_area,
                               juce::TextLayout& text_layout)
{
    constexpr float corner = 4.0f;
    // The outline is drawn on the full bounds first; the clip set next holds for the rest of the
    // paint.
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle(alert.getLocalBounds().toFloat(), corner, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced(1);
    g.reduceClipRegion(bounds);
    g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle(bounds.toFloat(), corner);

    constexpr int icon_width = 80;
    // The size is at most 130 and at most height + 20; with extra components or more than two
    // buttons it is also capped at the text height + 50. The rect starts at minus a tenth of the
    // size (size 130 gives -13, -13), so it sticks out past the top-left corner and is clipped.
    int icon_size = juce::jmin(icon_width + 50, bounds.getHeight() + 20);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        icon_size = juce::jmin(icon_size, text_area.getHeight() + 50);
    const juce::Rectangle<int> icon_rect(icon_size / -10, icon_size / -10, icon_size, icon_size);

    int icon_space = 0;
    // The text moves right by icon_width only when an icon is drawn.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        draw_alert_icon(g, alert.getAlertType(), icon_rect);
        icon_space = icon_width;
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    // Text starts 30 px down and stops 20 px above the button row.
    const juce::Rectangle<int> text_bounds(bounds.getX() + icon_space, 30, bounds.getWidth(),
                                           bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    text_layout.draw(g, text_bounds.toFloat());
}

void LookAndFeel::draw_alert_icon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<int> icon_rect)
{
    // Checked again here so that the public static can be called directly.
    if (type == juce::MessageBoxIconType::NoIcon)
        return;
    const auto r = icon_rect.toFloat();
    juce::Path icon;
    char character = '!';
    // Warning is a triangle with rounded corners in a fixed colour holding '!'; info is 'i' and
    // any other type '?', both in a circle in a named colour.
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle(r.getCentreX(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getBottom());
        icon = icon.createPathWithRoundedCorners(5.0f);
        g.setColour(juce::Colour(look_and_feel_cpp::warning_icon_argb));
    }
    else
    {
        character = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        icon.addEllipse(r);
        g.setColour(look_and_feel_cpp::named("alert_icon_clr"));
    }
    // The character is cut out of the shape: even-odd filling leaves it hollow.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(juce::Font(r.getHeight() * 0.9f, juce::Font::bold), juce::String::charToString(character),
                         r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::Justification::centred, false);
    glyphs.createPath(icon);
    icon.setUsingNonZeroWinding(false);
    g.fillPath(icon);
}
} // namespace vlmr
