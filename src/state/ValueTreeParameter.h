#pragma once

#include "state/CachedValue.h"
#include "state/FloatValue.h"

namespace vlmr
{

class VlmrUndoManager;

// A modulation source's setting: the "value" property of a DYN_PARAM node, read through a
// skewed range built from its definition.
// Threads: the audio thread reads the value through `value`'s atomic cache; the tree,
// setters, gestures and signals belong to the message thread.
class ValueTreeParameter : public FloatValue, public juce::ValueTree::Listener
{
public:
    ValueTreeParameter(const juce::ValueTree& node, float min, float max, float default_position, float skew_centre,
                       VlmrUndoManager* undo_manager, const juce::String& name);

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
    juce::NormalisableRange<float> range;
    float default_value01;

    JUCE_DECLARE_NON_COPYABLE(ValueTreeParameter)
};

} // namespace vlmr
