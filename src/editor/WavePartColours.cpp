/*
 * Builds the colour assignments for one wave-part panel from whether the part sounds, whether any
 * solo is active and whether its sample file exists. Callers apply the returned list; nothing here
 * keeps state.
 */
#include "editor/WavePartColours.h"

namespace vlmr
{
namespace wave_part_colours_cpp
{
const char* const dimmed = "shade4";

const char* title_of(int part)
{
    // Parts 1 and 2 have their own titles; 3, and any other number, falls to "tail".
    switch (part)
    {
        case 1:
            return "transient";
        case 2:
            return "body";
        default:
            return "tail";
    }
}
} // namespace wave_part_colours_cpp

juce::StringArray copy_buttons_from(int part)
{
    const auto from = "wave" + juce::String(part) + "_wave";
    juce::StringArray ids;
    // Part 1 only copies to 2 and part 3 only to 2, so those parts get one id and part 2 gets two.
    if (part > 1)
        ids.add(from + juce::String(part - 1));
    if (part < 3)
        ids.add(from + juce::String(part + 1));
    return ids;
}

std::vector<PanelColour> wave_part_colours(int part, bool audible, bool any_solo, bool source_exists)
{
    using namespace wave_part_colours_cpp;
    const auto n = juce::String(part);
    const auto own = "wave_" + n + "_clr";
    // Silenced parts share the "shade4" shade, whatever colour they would show lit.
    const auto lit_or_dim = [audible](const juce::String& lit) { return audible ? lit : juce::String(dimmed); };

    std::vector<PanelColour> colours;
    colours.push_back({ "clr_line_" + n, "back_clr", lit_or_dim(own) });
    for (const auto& id : copy_buttons_from(part))
        colours.push_back({ id, "text_clr", lit_or_dim(own) });
    colours.push_back({ "wv" + n + "_mute", "on_clr", any_solo ? "shade5" : "dialog_red" });
    colours.push_back({ title_of(part), "text_clr", lit_or_dim("shade8") });
    colours.push_back({ "wave_" + n + "_src", "text_clr", audible && source_exists ? "text_normal" : dimmed });
    // The browse buttons dim their off colour; the sliders below dim both grab and bar, the grab
    // to "shade5" instead.
    for (const auto* kind : { "_burger", "_prev", "_next" })
        colours.push_back({ "wav_" + n + kind, "off_clr", lit_or_dim("symb_on") });
    for (const auto* slider : { "_offset", "_phase", "_pitch", "_gain" })
    {
        colours.push_back({ "wv" + n + slider, "grab_clr", audible ? own : "shade5" });
        colours.push_back({ "wv" + n + slider, "bar_clr", lit_or_dim(own + "_dim2") });
    }
    return colours;
}
} // namespace vlmr
