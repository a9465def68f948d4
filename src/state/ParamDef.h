#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

namespace vlmr
{

// The static description of one parameter: names, flags and its skewed range.
// A plain value record; copies are handed out, so it never crosses threads by reference.
struct ParamDef
{
    juce::String id;
    juce::String short_name;
    juce::String host_name;
    juce::String unit;
    int decimals = -1;
    bool is_host = false;
    bool automatable = false;
    bool bipolar = false;
    float min = 0.0f;
    float max = 1.0f;
    int version = 1;
    float default_position = 0.5f;
    float skew_centre = 0.5f;

    // Every consumer (host, dynamic values, editor) shares this one mapping, so all
    // of them agree on where a normalised position lands.
    float skew() const;
    juce::NormalisableRange<float> range() const;
    float to_real(float normalised) const;
    float to_normalised(float real) const;
    float default_value() const;
};

// What a look-up of an unregistered id yields: a harmless 0..1 parameter.
ParamDef make_invalid_param_def();

// The text of a node's object_id property, empty when the node has none.
juce::String get_object_id(const juce::ValueTree& tree);

} // namespace vlmr
