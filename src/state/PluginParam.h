#pragma once

#include "state/FloatValue.h"
#include "state/ModValueOffset.h"
#include "state/ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vlmr
{

class VlmrUndoManager;

// One parameter of the instance: its definition, its value object and its modulation.
// Threads: built and dropped on the message thread; the value reads, get_modulated_value and
// the offsets of `mod_offset` are lock-free and serve the audio thread (see FloatValue and
// ModValueOffset for who writes what).
class PluginParam
{
public:
    // A modulation source's setting, bound to its DYN_PARAM node.
    PluginParam(const juce::ValueTree& dyn_param_node, VlmrUndoManager* undo_manager, int num_voices);
    // A host parameter.
    PluginParam(juce::AudioParameterFloat& parameter, int decimals, int num_voices);

    float get_value() const { return value->get_value(); }
    float get_value01() const { return value->get_value01(); }
    bool is_on() const { return get_value01() > 0.5f; }
    // Message thread.
    bool has_modulation() const { return mod_offset.is_modulated(); }

    // The real value after modulation: the global offset, or the offset of the voice with the
    // given index, added to the normalised value and kept inside the range. The parameter
    // itself never changes.
    float get_modulated_value() const noexcept;
    float get_modulated_value(int voice_index) const noexcept;

    const ParamDef def;
    const std::shared_ptr<FloatValue> value;
    ModValueOffset mod_offset;

private:
    float with_offset(float offset) const noexcept;

    JUCE_DECLARE_NON_COPYABLE(PluginParam)
};

} // namespace vlmr
