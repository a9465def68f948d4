#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vlmr
{
// One colour attribute of one widget of a wave-part panel, by widget id and attribute name.
struct PanelColour
{
    juce::String widget_id;
    juce::String attribute;
    juce::String colour;
};

// What the panel of part 1, 2 or 3 shows: its own colours while the part sounds, dimmed shades
// while mute or another part's solo silences it. The mute switches show their "on" colour in red
// only while no solo makes muting meaningless. The source label is bright only for an audible
// part whose sample file is still there. Stateless.
std::vector<PanelColour> wave_part_colours(int part, bool audible, bool any_solo, bool source_exists);

// The ids of the copy buttons whose source is the part ("wave2_wave1", "wave2_wave3" for part 2).
juce::StringArray copy_buttons_from(int part);
} // namespace vlmr
