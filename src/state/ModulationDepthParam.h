#pragma once

#include "state/ValueTreeParameter.h"

namespace vlmr
{

class VlmrUndoManager;

// The depth of one modulation routing: the "value" property of its node, -1..1, shown
// linearly as 0..1. A missing depth is 0; the default (a reset) is -1.
// Threads: as ValueTreeParameter.
class ModulationDepthParam : public ValueTreeParameter
{
public:
    ModulationDepthParam(const juce::ValueTree& node, VlmrUndoManager* undo_manager, const juce::String& name);

    // Computed from the depth directly: the mapping is linear, a cache would cost more.
    float get_value01() const override;

private:
    float to_value01(float depth) const override;
    float from_value01(float x) const override;
};

} // namespace vlmr
