/*
 * Each parameter gets its definition by type_id or host parameter id, and a value object bound
 * either to its tree node or to the host parameter. A modulated value is computed in normalised
 * space: the offset is added, clamped to 0..1, then converted back through the value's range.
 */
#include "state/PluginParam.h"

#include "identifiers/StateIds.h"
#include "state/HostParameter.h"
#include "state/ParamDefRegistry.h"
#include "state/ValueTreeParameter.h"

namespace vlmr
{

namespace plugin_param_cpp
{
// The tree-bound value takes its range, default position, skew centre and short name from the
// definition, and its edits join the given undo history.
std::shared_ptr<FloatValue> make_tree_value(const juce::ValueTree& node, const ParamDef& def,
                                            VlmrUndoManager* undo_manager)
{
    return std::make_shared<ValueTreeParameter>(node, def.min, def.max, def.default_position, def.skew_centre,
                                                undo_manager, def.short_name);
}
} // namespace plugin_param_cpp

// `def` is declared before `value`, so it is set first and make_tree_value can read it.
PluginParam::PluginParam(const juce::ValueTree& node, VlmrUndoManager* undo_manager, int num_voices)
    : def(get_param_def(node.getProperty(StateIds::type_id, juce::String()).toString())),
      value(plugin_param_cpp::make_tree_value(node, def, undo_manager)),
      mod_offset(num_voices)
{}

PluginParam::PluginParam(juce::AudioParameterFloat& parameter, int decimals, int num_voices)
    : def(get_param_def(parameter.getParameterID())),
      value(std::make_shared<HostParameter>(parameter, decimals, def.automatable)),
      mod_offset(num_voices)
{}

float PluginParam::get_modulated_value() const noexcept
{
    return with_offset(mod_offset.global_offset());
}

float PluginParam::get_modulated_value(int voice_index) const noexcept
{
    return with_offset(mod_offset.voice_offset(voice_index));
}

float PluginParam::with_offset(float offset) const noexcept
{
    // Clamping before conversion holds a large offset at the range's end: 0.9 plus 0.3 gives 1.0,
    // the maximum.
    const float normalised = juce::jlimit(0.0f, 1.0f, value->get_value01() + offset);
    const auto& range = value->get_range();
    return range.snapToLegalValue(range.convertFrom0to1(normalised));
}

} // namespace vlmr
