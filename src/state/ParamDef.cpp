/*
 * Derives a definition's skewed range and converts positions and real values through it.
 */
#include "state/ParamDef.h"

#include "identifiers/InvalidParamId.h"
#include "identifiers/StateIds.h"

#include <cmath>

namespace vlmr
{

float ParamDef::skew() const
{
    // Single precision on purpose: a centre halfway between the ends must give exactly 1.
    return std::log(0.5f) / std::log((skew_centre - min) / (max - min));
}

juce::NormalisableRange<float> ParamDef::range() const
{
    return { min, max, 0.0f, skew(), false };
}

float ParamDef::to_real(float normalised) const
{
    return range().convertFrom0to1(normalised);
}

float ParamDef::to_normalised(float real) const
{
    return range().convertTo0to1(real);
}

float ParamDef::default_value() const
{
    return to_real(default_position);
}

ParamDef make_invalid_param_def()
{
    ParamDef def;
    def.id = INVALID_PARAM_ID;
    return def;
}

juce::String get_object_id(const juce::ValueTree& tree)
{
    return tree.getProperty(StateIds::object_id).toString();
}

} // namespace vlmr
