#include "foundation/ValueHelpers.h"

namespace vlmr
{
// The stored form is little-endian; copying the native bytes is only right on
// little-endian targets, which are all we build for.
static_assert(JUCE_LITTLE_ENDIAN, "array_to_var and var_to_array copy native bytes as little-endian floats");

juce::var array_to_var(const juce::Array<float>& values)
{
    return juce::var(juce::MemoryBlock(values.begin(), sizeof(float) * static_cast<size_t>(values.size())));
}

juce::Array<float> var_to_array(const juce::var& value)
{
    juce::Array<float> values;
    const auto* block = value.getBinaryData();
    if (block == nullptr || block->getSize() % sizeof(float) != 0)
        return values;

    values.addArray(static_cast<const float*>(block->getData()), static_cast<int>(block->getSize() / sizeof(float)));
    return values;
}
} // namespace vlmr
