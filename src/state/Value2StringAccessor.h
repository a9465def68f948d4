#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// The model's hook for host parameter texts. Called from whatever thread the host
// asks for a parameter's text on, so implementations must only read immutable data.
class Value2StringAccessor
{
public:
    virtual ~Value2StringAccessor() = default;

    // Display text for a real parameter value, or empty text to let the number speak.
    virtual juce::String value_to_string(const juce::String& id, float value) const = 0;
};

} // namespace vlmr
