#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{
// Id of the definition that a look-up returns for an id nobody defined; the
// asterisks and blanks keep it from clashing with any real parameter id.
inline const juce::String INVALID_PARAM_ID { "*** INVALID ***" };
} // namespace vlmr
