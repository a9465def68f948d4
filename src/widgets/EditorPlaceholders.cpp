/*
 * Fills a kit with placeholder panels. Each add_placeholder call creates one panel for an id and
 * gives it the float and string attribute names it accepts. register_editor_placeholders runs
 * three groups in turn: drop panels, buttons and displays. The id lists are written out or built
 * from fixed parts, so the set of ids is the same on every call.
 */
#include "widgets/EditorPlaceholders.h"

#include "uikit/UiKit.h"
#include "widgets/PlaceholderPanel.h"

namespace vlmr
{
namespace
{
void add_placeholder(UiKit& kit, PluginUi* owner, const juce::String& id, const juce::StringArray& float_names,
                     const juce::StringArray& string_names)
{
    // The float names come before the string names, in the same order the panel's constructor
    // takes them.
    kit.add(id, new PlaceholderPanel(owner, float_names, string_names), true);
}

// The attributes the layout text sets on each of the product editor's components.
void add_drop_panels(UiKit& kit, PluginUi* owner)
{
    const juce::StringArray drop_strings { "text", "text_clr", "drop_zone_clr" };
    add_placeholder(kit, owner, "main_rows", { "text_h" }, drop_strings);
    // Expands to wave_1_layout, wave_2_layout and wave_3_layout, each with the same attributes as
    // main_rows.
    for (auto part : { "1", "2", "3" })
        add_placeholder(kit, owner, juce::String("wave_") + part + "_layout", { "text_h" }, drop_strings);
}

void add_buttons(UiKit& kit, PluginUi* owner)
{
    // Both logos accept no attributes, so they get empty lists.
    for (auto id : { "kavro_logo", "vlmr_logo" })
        add_placeholder(kit, owner, id, {}, {});
    add_placeholder(kit, owner, "vosk_logo", {}, { "on_clr", "off_clr" });
    for (auto id : { "undo", "redo" })
        add_placeholder(kit, owner, id, { "draw_border", "border_strength", "text_h" }, { "text", "disabled_clr" });
    for (auto id : { "patch_burger", "patch_prev", "patch_next" })
        add_placeholder(kit, owner, id, {}, { "off_clr" });
    // Nine ids, wav_1_burger through wav_3_next, built with the prefix wav_ rather than wave_.
    for (auto part : { "1", "2", "3" })
        for (auto kind : { "_burger", "_prev", "_next" })
            add_placeholder(kit, owner, juce::String("wav_") + part + kind, {}, { "off_clr" });
}

void add_displays(UiKit& kit, PluginUi* owner)
{
    add_placeholder(kit, owner, "wave_display",
                    { "grab_h", "wave_thick", "fade_thick", "curve_dot_size", "dot_thick", "curve_thick", "grab_thick",
                      "bottom_h", "next_beat_thick" },
                    { "ruler_back_clr", "ruler_tick_clr" });
    add_placeholder(kit, owner, "level_meter", {}, { "hot_clr", "inactive_clr", "active_clr" });
    // Both text lines accept only h_just.
    for (auto id : { "tooltips", "user_message" })
        add_placeholder(kit, owner, id, { "h_just" }, {});
}
} // namespace

void register_editor_placeholders(UiKit& kit, PluginUi* owner)
{
    add_drop_panels(kit, owner);
    add_buttons(kit, owner);
    add_displays(kit, owner);
}
} // namespace vlmr
