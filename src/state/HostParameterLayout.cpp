/*
 * Builds the processor's host parameter list from the process-wide definition registry and
 * supplies the text conversions each parameter uses. create_host_parameter_layout copies every
 * definition, keeps the host ones, sorts them by id and passes each to create_host_parameter,
 * which turns it into a float parameter with the definition's skewed range, real default and
 * flags. Shown text comes from HostValueToText: the model's hook first, else the number formatted
 * by the definition's decimals, then the unit. Typed text goes back through host_text_to_value.
 */
#include "state/HostParameterLayout.h"

#include "state/ParamDefRegistry.h"

#include <algorithm>
#include <cmath>

namespace vlmr
{

juce::AudioProcessorValueTreeState::ParameterLayout create_host_parameter_layout(const Value2StringAccessor& model)
{
    // all() returns copies, so the erase and sort below change only this local vector.
    auto definitions = get_param_def_registry().all();
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                     [](const ParamDef& definition) { return ! definition.is_host; }),
                      definitions.end());
    // Code-point order, case-sensitive: the order must not depend on the registry's container.
    std::sort(definitions.begin(), definitions.end(),
              [](const ParamDef& a, const ParamDef& b) { return a.id.compare(b.id) < 0; });

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Each add takes ownership of one parameter, and the order of the adds is the parameter order.
    for (const auto& definition : definitions)
        layout.add(create_host_parameter(definition, model));
    return layout;
}

std::unique_ptr<juce::AudioProcessorValueTreeState::Parameter> create_host_parameter(const ParamDef& definition,
                                                                                     const Value2StringAccessor& model)
{
    // The label stays empty because the unit is appended by the text function, and the parameter
    // is continuous: neither discrete nor boolean, whatever its range.
    const auto attributes =
        juce::AudioProcessorValueTreeStateParameterAttributes()
            .withLabel({})
            .withCategory(juce::AudioProcessorParameter::genericParameter)
            .withMeta(false)
            .withAutomatable(definition.automatable)
            .withInverted(false)
            .withDiscrete(false)
            .withBoolean(false)
            .withStringFromValueFunction(HostValueToText(definition.decimals, model, definition.id, definition.unit))
            .withValueFromStringFunction(host_text_to_value);

    // The range carries the definition's skew, and the default is the real value at
    // default_position, so a gain with position 0.5 and skew centre -12 starts at -12.
    return std::make_unique<juce::AudioProcessorValueTreeState::Parameter>(
        juce::ParameterID { definition.id, definition.version }, definition.host_name, definition.range(),
        definition.default_value(), attributes);
}

HostValueToText::HostValueToText(int decimals_, const Value2StringAccessor& model_, juce::String id_,
                                 juce::String unit_)
    : decimals(decimals_),
      model(model_),
      id(std::move(id_)),
      unit(std::move(unit_))
{}

juce::String HostValueToText::operator()(float value, int) const
{
    // The length limit is never read.
    return append_unit(param_value_to_text(id, model, value, decimals), unit);
}

juce::String param_value_to_text(const juce::String& id, const Value2StringAccessor& model, float value, int decimals)
{
    // A non-empty text from the model's hook wins over the number.
    if (auto text = model.value_to_string(id, value); text.isNotEmpty())
        return text;
    if (decimals == 0)
        return juce::String((juce::int64)std::llround(value)); // halves away from zero
    // Negative decimals give the general format (six significant digits, no trailing zeros).
    return juce::String(value, decimals);
}

juce::String append_unit(const juce::String& text, const juce::String& unit)
{
    // A non-empty unit follows the text after one space.
    return unit.isEmpty() ? text : text + " " + unit;
}

float host_text_to_value(const juce::String& text)
{
    // The text is parsed at double precision and then narrowed to float.
    return (float)text.getDoubleValue();
}

} // namespace vlmr
