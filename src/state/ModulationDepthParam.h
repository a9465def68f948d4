#pragma once

#include "state/CachedValue.h"
#include "state/FloatValue.h"

namespace vlmr
{

class VlmrUndoManager;

// The depth of one modulation routing: the "value" property of its node, -1..1, shown
// linearly as 0..1.
// Threads: the audio thread reads the depth through `value`'s atomic cache; the tree,
// setters, gestures and signals belong to the message thread.
class ModulationDepthParam : public FloatValue, public juce::ValueTree::Listener
{
public:
    ModulationDepthParam(const juce::ValueTree& node, VlmrUndoManager* undo_manager, const juce::String& name);

    // Computed from the depth directly: the mapping is linear, a cache would cost more.
    float get_value01() const override;
    float get_value() const override;
    float get_default_value01() const override;
    void set_value01(float x) override;
    void set_value01_undoable(float x) override;
    void begin_gesture() override;
    void end_gesture() override;
    const juce::NormalisableRange<float>& get_range() const override;

    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override;

private:
    juce::ValueTree tree;
    CachedValue value;
    juce::NormalisableRange<float> range { -1.0f, 1.0f, 0.0f, 1.0f };

    JUCE_DECLARE_NON_COPYABLE(ModulationDepthParam)
};

} // namespace vlmr
