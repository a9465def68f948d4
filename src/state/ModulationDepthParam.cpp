#include "state/ModulationDepthParam.h"

namespace vlmr
{

// A new routing starts at depth 0, but resetting a depth means taking it to -1 (value01 0).
ModulationDepthParam::ModulationDepthParam(const juce::ValueTree& node, VlmrUndoManager* undo_manager,
                                           const juce::String& name)
    : ValueTreeParameter(node, { -1.0f, 1.0f, 0.0f, 1.0f }, 0.0f, 0.0f, undo_manager, name)
{}

float ModulationDepthParam::get_value01() const
{
    return to_value01(get_value());
}

float ModulationDepthParam::to_value01(float depth) const
{
    return (depth + 1.0f) * 0.5f;
}

float ModulationDepthParam::from_value01(float x) const
{
    return 2.0f * x - 1.0f;
}

} // namespace vlmr
