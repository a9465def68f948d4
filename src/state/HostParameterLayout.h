#pragma once

#include "state/ParamDef.h"
#include "state/Value2StringAccessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr
{

// One host parameter per host definition, in ascending code-point order of the ids:
// that order is the processor's parameter list, which hosts show and store by index.
juce::AudioProcessorValueTreeState::ParameterLayout create_host_parameter_layout(const Value2StringAccessor& model);

std::unique_ptr<juce::AudioProcessorValueTreeState::Parameter> create_host_parameter(const ParamDef& definition,
                                                                                     const Value2StringAccessor& model);

// A host parameter's value-to-text function. The host may call it on any thread;
// it reads only its captured copies and the model's text hook.
class HostValueToText
{
public:
    HostValueToText(int decimals, const Value2StringAccessor& model, juce::String id, juce::String unit);

    // The length limit is ignored: a shortened number would misreport the value.
    juce::String operator()(float value, int maximum_length) const;

private:
    int decimals;
    const Value2StringAccessor& model;
    juce::String id;
    juce::String unit;
};

juce::String param_value_to_text(const juce::String& id, const Value2StringAccessor& model, float value, int decimals);
juce::String append_unit(const juce::String& text, const juce::String& unit);

// The number at the start of the text (trailing units ignored); 0 when there is none.
float host_text_to_value(const juce::String& text);

} // namespace vlmr
