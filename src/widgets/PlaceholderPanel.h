#pragma once

#include "uikit/Layouts.h"

#include <map>

namespace vlmr
{
// A vertical layout that stands in for a component the product editor will make in code: it
// accepts the attributes that the layout text sets on the real component and keeps them, so the
// text builds without an error line before the real class exists. Message thread only.
class PlaceholderPanel : public V_Layout
{
public:
    PlaceholderPanel(PluginUi* owner_editor, const juce::StringArray& float_names,
                     const juce::StringArray& string_names);

    float get_float(const juce::String& name) const;
    juce::String get_string(const juce::String& name) const;

private:
    // std::map keeps its elements in place, so the attribute table may point into it.
    std::map<juce::String, float> floats;
    std::map<juce::String, juce::String> strings;
};
} // namespace vlmr
