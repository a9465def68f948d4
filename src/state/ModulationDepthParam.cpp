#include "state/ModulationDepthParam.h"

#include "identifiers/StateIds.h"
#include "state/ParamDef.h"

namespace vlmr
{

namespace
{
float depth_to_value01(float depth)
{
    return (depth + 1.0f) * 0.5f;
}

float value01_to_depth(float x)
{
    return 2.0f * x - 1.0f;
}
} // namespace

ModulationDepthParam::ModulationDepthParam(const juce::ValueTree& node, VlmrUndoManager* undo_manager,
                                           const juce::String& name)
    : tree(node),
      value(node, undo_manager)
{
    id = tree.getProperty(StateIds::type_id, StateIds::INVALID.toString()).toString();
    key = get_object_id(tree);

    if (! tree.hasProperty(StateIds::value))
        tree.setProperty(StateIds::value, 0.0, nullptr);

    tree.addListener(this);
    undo_name = "change " + name;
}

float ModulationDepthParam::get_value01() const
{
    return depth_to_value01(value.get());
}

float ModulationDepthParam::get_value() const
{
    return value.get();
}

// A new routing starts at depth 0, but resetting a depth means taking it to -1 (value01 0).
float ModulationDepthParam::get_default_value01() const
{
    return 0.0f;
}

void ModulationDepthParam::set_value01(float x)
{
    value.set_without_undo(value01_to_depth(x));
    _on_value01_changed.emit_on_message_thread(x);
}

void ModulationDepthParam::set_value01_undoable(float x)
{
    value.set_undoable(value01_to_depth(x));
    _on_value01_changed.emit(x);
}

void ModulationDepthParam::begin_gesture()
{
    _on_gesture_changed.emit(true);
}

void ModulationDepthParam::end_gesture()
{
    _on_gesture_changed.emit(false);
}

const juce::NormalisableRange<float>& ModulationDepthParam::get_range() const
{
    return range;
}

void ModulationDepthParam::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property)
{
    if (changed != tree || property != StateIds::value)
        return;
    _on_value01_changed.emit(
        depth_to_value01(static_cast<float>(static_cast<double>(tree.getProperty(StateIds::value)))));
}

} // namespace vlmr
