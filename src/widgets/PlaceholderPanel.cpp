/*
 * Registers each given name as an attribute bound to a map entry and answers lookups from those
 * maps.
 */
#include "widgets/PlaceholderPanel.h"

namespace vlmr
{
PlaceholderPanel::PlaceholderPanel(PluginUi* owner_editor, const juce::StringArray& float_names,
                                   const juce::StringArray& string_names)
    : V_Layout(owner_editor)
{
    // operator[] inserts a zero entry and binds the attribute to it; a repeated name binds to the
    // same entry.
    for (auto& name : float_names)
        add_float_attribute(name, floats[name]);
    for (auto& name : string_names)
        add_string_attribute(name, strings[name]);
}

// find does not insert, so a name that was never registered reads as 0 or as an empty string.
float PlaceholderPanel::get_float(const juce::String& name) const
{
    auto found = floats.find(name);
    return found == floats.end() ? 0.0f : found->second;
}

juce::String PlaceholderPanel::get_string(const juce::String& name) const
{
    auto found = strings.find(name);
    return found == strings.end() ? juce::String() : found->second;
}
} // namespace vlmr
