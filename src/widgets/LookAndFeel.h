#pragma once

#include "uikit/NamedColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// The editor's look of the framework's own components: popup and combo-box
// menus drawn in named colours with our tick and cross marks, and alert icons
// in a named colour. One instance per process, reached through
// SharedLookAndFeel. Message thread only.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // How a menu item text marks itself: a text with '%' may carry '§' (crossed)
    // and '$' (tick active); the shown text drops all three characters. Texts
    // without '%' are shown as they are, and so are texts made by literal_menu_text.
    struct MenuItemText
    {
        juce::String shown;
        bool crossed = false;
        bool tick_active = true;
    };
    static MenuItemText parse_menu_markers(const juce::String& text);
    // A menu text shown exactly as given, markers and all: for names of files, folders and packs,
    // which may hold any of the marker characters.
    static juce::String literal_menu_text(const juce::String& text);

    LookAndFeel();

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool is_separator, bool is_active,
                           bool is_highlighted, bool is_ticked, bool has_sub_menu, const juce::String& text,
                           const juce::String& shortcut_text, const juce::Drawable* icon,
                           const juce::Colour* text_colour) override;
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& text_area,
                      juce::TextLayout& text_layout) override;

    // The icon of an alert of that type over icon_rect; nothing for NoIcon.
    static void draw_alert_icon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<int> icon_rect);

    float popup_font_height = 20.0f;

private:
    void draw_menu_separator(juce::Graphics& g, juce::Rectangle<int> area);
    void draw_item_mark(juce::Graphics& g, juce::Rectangle<float> icon_area, bool is_ticked, const MenuItemText& marks);
    void draw_sub_menu_arrow(juce::Graphics& g, juce::Rectangle<int>& r);

    // The menu background's name never changes, so one handle resolves it once.
    NamedColour popup_back { "popup_back_clr" };
};
} // namespace vlmr
