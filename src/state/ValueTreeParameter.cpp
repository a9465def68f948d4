/*
 * Stores a float parameter in the "value" property of a tree node and maps it to and from 0..1
 * through to_value01 and from_value01. The constructor reads the node's type id and key, writes a
 * value only if the node has none, and then starts listening to the node. Both setters turn the
 * 0..1 position into a real value, write it through the cached value and emit the position.
 * Changes to the property made elsewhere, such as undo or loading, come back through the listener
 * callback as a fresh 0..1 signal.
 */
#include "state/ValueTreeParameter.h"

#include "identifiers/StateIds.h"
#include "state/ParamDef.h"

namespace vlmr
{

namespace value_tree_parameter_cpp
{
// Builds the range through a ParamDef, so a parameter made here is shaped exactly like one made
// from a definition with the same min, max and skew centre.
juce::NormalisableRange<float> make_range(float min, float max, float skew_centre)
{
    ParamDef shape;
    shape.min = min;
    shape.max = max;
    shape.skew_centre = skew_centre;
    return shape.range();
}

// The position is clamped before mapping: 1.5 becomes 1.0 and yields the range's end, -0.2 yields
// its start; the result is then snapped to the range's legal values.
float legal_value_at(const juce::NormalisableRange<float>& range, float position)
{
    return range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, position)));
}
} // namespace value_tree_parameter_cpp

// The range is built twice because the delegated constructor takes it by value and also needs the
// real default, which must come from the same shape.
ValueTreeParameter::ValueTreeParameter(const juce::ValueTree& node, float min, float max, float default_position,
                                       float skew_centre, VlmrUndoManager* undo_manager, const juce::String& name)
    : ValueTreeParameter(node, value_tree_parameter_cpp::make_range(min, max, skew_centre), default_position,
                         value_tree_parameter_cpp::legal_value_at(
                             value_tree_parameter_cpp::make_range(min, max, skew_centre), default_position),
                         undo_manager, name)
{}

ValueTreeParameter::ValueTreeParameter(const juce::ValueTree& node, juce::NormalisableRange<float> shape,
                                       float default_position, float value_when_missing, VlmrUndoManager* undo_manager,
                                       const juce::String& name)
    : tree(node),
      value(node, undo_manager),
      range(std::move(shape)),
      default_value01(default_position)
{
    // A node without a type id gets the text of StateIds::INVALID as its id.
    id = tree.getProperty(StateIds::type_id, StateIds::INVALID.toString()).toString();
    key = get_object_id(tree);

    // A stored value wins over the default, so loading a patch never resets settings.
    if (! tree.hasProperty(StateIds::value))
        tree.setProperty(StateIds::value, static_cast<double>(value_when_missing), nullptr);

    // Registering after the seeding write means that write raises no signal from this parameter.
    tree.addListener(this);
    undo_name = "change " + name;
}

float ValueTreeParameter::to_value01(float real) const
{
    return range.convertTo0to1(real);
}

float ValueTreeParameter::from_value01(float x) const
{
    return range.convertFrom0to1(x);
}

float ValueTreeParameter::get_value() const
{
    return value.get();
}

float ValueTreeParameter::get_default_value01() const
{
    return default_value01;
}

void ValueTreeParameter::set_value01(float x)
{
    // The tree this value lives in belongs to the message thread, and so does every change of it.
    jassert(juce::MessageManager::existsAndIsCurrentThread());
    // Writes through the cached value without touching the undo history, then reports the position
    // that was passed in.
    value.set_without_undo(from_value01(x));
    _on_value01_changed.emit(x);
}

void ValueTreeParameter::set_value01_undoable(float x)
{
    // Same as set_value01, but the write goes into the undo history.
    value.set_undoable(from_value01(x));
    _on_value01_changed.emit(x);
}

void ValueTreeParameter::begin_gesture()
{
    _on_gesture_changed.emit(true);
}

void ValueTreeParameter::end_gesture()
{
    _on_gesture_changed.emit(false);
}

const juce::NormalisableRange<float>& ValueTreeParameter::get_range() const
{
    return range;
}

void ValueTreeParameter::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property)
{
    // A tree listener also hears changes in child nodes and in other properties; only this node's
    // "value" property counts.
    if (changed != tree || property != StateIds::value)
        return;
    // Read as a double, the type the constructor stores, then narrowed to float.
    const auto real = static_cast<float>(static_cast<double>(tree.getProperty(StateIds::value)));
    _on_value01_changed.emit(to_value01(real));
}

} // namespace vlmr
