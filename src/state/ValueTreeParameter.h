#pragma once

#include "state/CachedValue.h"
#include "state/FloatValue.h"

namespace vlmr
{

class VlmrUndoManager;

// A value kept in the "value" property of a tree node. As built from a definition it is a
// modulation source's setting (a DYN_PARAM node), mapped to 0..1 through a skewed range; a
// subclass may map the stored value another way (to_value01 / from_value01), the rest is shared.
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

protected:
    // A node without a "value" property gets value_when_missing, without an undo entry.
    ValueTreeParameter(const juce::ValueTree& node, juce::NormalisableRange<float> shape, float default_position,
                       float value_when_missing, VlmrUndoManager* undo_manager, const juce::String& name);

    // The stored value's normalised form and back; through the range unless a subclass says
    // otherwise.
    virtual float to_value01(float real) const;
    virtual float from_value01(float x) const;

private:
    juce::ValueTree tree;
    CachedValue value;
    juce::NormalisableRange<float> range;
    float default_value01;

    JUCE_DECLARE_NON_COPYABLE(ValueTreeParameter)
};

} // namespace vlmr
