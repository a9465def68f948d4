/*
 * Drives each voice's envelope from note events and, at each voice block's start, hands it
 * settings read from the tree's dynamic parameters, modulated per voice. The voice's value is the
 * envelope output times the amount, stored in a per-voice atomic slot that the audio thread and
 * the editor read. The global value is the largest slot over playing voices. Block start and block
 * end both refresh the slot, so the value follows the amount across the block.
 */
#include "modulation/ModSrcMainADSR.h"

#include "modulation/Synth.h"
#include "modulation/Voice.h"
#include "state/ParamDefRegistry.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"

namespace vlmr
{

ModSrcMainADSR::ModSrcMainADSR(const juce::ValueTree& tree, const juce::String& object_id_, Synth& synth_)
    : IModSrc(object_id_, synth_),
      num_values(static_cast<std::size_t>(juce::jmax(0, synth_.num_voices))),
      values(new std::atomic<float>[num_values])
{
    for (std::size_t i = 0; i < num_values; ++i)
        values[i].store(0.0f);
    for (std::size_t i = 0; i < params.size(); ++i)
    {
        // Without a parameter registry the slot stays null and read falls back to the definition's
        // default value.
        if (synth.params != nullptr)
            params[i] = synth.params->get_dyn_param(tree, param_ids[i]);
        defaults[i] = get_param_def(param_ids[i]).default_value();
    }
}

ModSrcMainADSR::~ModSrcMainADSR() = default;

void ModSrcMainADSR::note_started(Voice& voice)
{
    voice.envelope.note_on();
}

void ModSrcMainADSR::note_released(Voice& voice)
{
    voice.envelope.note_off();
}

void ModSrcMainADSR::voice_stopped(Voice& voice)
{
    voice.envelope.reset();
}

void ModSrcMainADSR::voice_block_start(Voice& voice, int)
{
    AnalogADSR::Params settings;
    settings.attack_s = read(attack_time, voice);
    settings.decay_s = read(decay_time, voice);
    settings.sustain = read(sustain_level, voice);
    settings.release_s = read(release_time, voice);
    settings.ratio_a = read(ratio_a, voice);
    settings.ratio_dr = read(ratio_dr, voice);
    settings.amount = read(amount, voice);
    voice.envelope.set_params(settings);
    // The output is what the envelope holds now; setting params does not step it.
    store_value(voice, settings.amount);
}

void ModSrcMainADSR::voice_block_end(Voice& voice, int)
{
    store_value(voice, read(amount, voice));
}

float ModSrcMainADSR::get_voice_value(int voice_index)
{
    const auto* slot = value_slot(voice_index);
    return slot != nullptr ? slot->load() : 0.0f;
}

float ModSrcMainADSR::get_value()
{
    return max_over_active_voices(values.get(), num_values);
}

double ModSrcMainADSR::read(ParamIndex which, const Voice& voice) const noexcept
{
    const auto& param = params[static_cast<std::size_t>(which)];
    return param != nullptr ? param->get_modulated_value(voice.get_index()) : defaults[static_cast<std::size_t>(which)];
}

void ModSrcMainADSR::store_value(Voice& voice, double amount_value) noexcept
{
    if (auto* slot = value_slot(voice.get_index()))
        slot->exchange(static_cast<float>(voice.envelope.output) * static_cast<float>(amount_value));
}

std::atomic<float>* ModSrcMainADSR::value_slot(int index) const noexcept
{
    // Voice indices outside 0..num_values-1 get no slot, so writes are dropped and reads give 0.
    if (index < 0 || static_cast<std::size_t>(index) >= num_values)
        return nullptr;
    return &values[static_cast<std::size_t>(index)];
}

} // namespace vlmr
