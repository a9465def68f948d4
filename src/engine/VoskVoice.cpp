#include "engine/VoskVoice.h"

#include "engine/VoskSynth.h"
#include "state/PluginParam.h"

#include <cmath>

namespace vlmr
{

VoskVoice::VoskVoice(VoskSynth& owner) : Voice(owner), vosk_synth(owner)
{
    gain.reset(0);
    gain.setCurrentAndTargetValue(0.0f);
}

VoskVoice::~VoskVoice() = default;

void VoskVoice::choke() noexcept
{
    if (choke_fade < 0.0f)
        choke_fade = 1.0f;
}

void VoskVoice::on_note_started()
{
    position = 0;
    choke_fade = -1.0f;
    kick = vosk_synth.take_kick_for_note();

    for (auto* other : vosk_synth.get_vosk_voices())
        if (other->get_index() != get_index() && other->state.load() != idle)
            other->choke();

    const auto& velocity_switch = vosk_synth.get_velocity_on();
    const bool by_velocity = velocity_switch != nullptr && velocity_switch->get_value01() > 0.5f;
    velocity_gain = by_velocity ? getCurrentlyPlayingNote().noteOnVelocity.asUnsignedFloat() : 1.0f;

    const auto& master = vosk_synth.get_master_gain();
    gain.setCurrentAndTargetValue(master != nullptr ? master->get_value() : 1.0f);
}

void VoskVoice::on_note_stopped(bool allow_tail_off)
{
    // A note-off never shortens a kick; only a stop without tail-off ends the voice.
    if (! allow_tail_off)
        stop_note();
}

void VoskVoice::on_voice_cleared()
{
    position = 0;
}

void VoskVoice::on_sample_rate_changed(double rate)
{
    // The smoother rounds the single-precision 10 ms down: 440 samples at 44100 Hz.
    gain_ramp_length = rate > 0.0 ? static_cast<int>(std::floor(gain_ramp_seconds * rate)) : 0;
    gain.reset(gain_ramp_length);
}

float VoskVoice::read_kick_sample() noexcept
{
    if (state.load() == idle)
        return 0.0f;
    float x = 0.0f;
    const auto* samples = kick != nullptr ? kick->samples.get() : nullptr;
    const int size = samples != nullptr ? samples->size() : 0;
    if (size > position)
        x = samples->getUnchecked(position);
    ++position;
    // The last sample of a kick is never heard: the voice stops as it reaches it.
    if (position >= size)
    {
        stop_note();
        x = 0.0f;
    }
    return x;
}

float VoskVoice::apply_choke(float x) noexcept
{
    if (choke_fade <= 0.0f)
        return x;
    x *= choke_fade;
    choke_fade -= fade_step;
    if (choke_fade <= 0.0f)
    {
        choke_fade = -1.0f;
        stop_note();
        x = 0.0f;
    }
    return x;
}

void VoskVoice::render(StereoBuffer& view, int n)
{
    const auto& master = vosk_synth.get_master_gain();
    if (master != nullptr)
        gain.setTargetValue(master->get_value());
    float* left = view.left.get_data();
    float* right = view.right.get_data();
    // The whole block runs even after the voice stopped inside it, so the smoother and the
    // fade keep their pace.
    for (int i = 0; i < n; ++i)
    {
        float x = apply_choke(read_kick_sample());
        const float g = gain.getNextValue();
        x *= g * velocity_gain;
        left[i] += x;
        right[i] += x;
    }
}

} // namespace vlmr
