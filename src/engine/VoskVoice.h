#pragma once

#include "engine/KickRenderer.h"
#include "modulation/Voice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace vlmr
{

class VoskSynth;

// Plays back the kick that its VoskSynth rendered, with a choke fade when another note starts,
// the smoothed master gain and an optional velocity gain. A note-off never shortens a kick.
// Threads: built on the message thread; everything else runs on the audio thread, except
// on_sample_rate_changed, which runs on the host's prepare thread while no block runs. Other
// voices of the same synthesiser write `choke_fade` at their note start, on the same thread.
class VoskVoice : public Voice
{
public:
    // The choke fade falls by this much per sample: 50 samples from 1 to silence.
    static constexpr float choke_fade_step = 0.02f;
    // The master gain ramp; the framework's smoother takes it as this single-precision value.
    static constexpr float gain_ramp_seconds = 0.01f;

    explicit VoskVoice(VoskSynth& owner);
    ~VoskVoice() override;

    // Starts a choke fade unless one already runs.
    void choke() noexcept;

    float get_choke_fade() const noexcept { return choke_fade; }
    float get_velocity_gain() const noexcept { return velocity_gain; }
    int get_position() const noexcept { return position; }
    int get_gain_ramp_length() const noexcept { return gain_ramp_length; }
    const std::shared_ptr<const RenderedKick>& get_kick() const noexcept { return kick; }

protected:
    void on_note_started() override;
    void on_note_stopped(bool released) override;
    void render(StereoBuffer& view, int n) override;
    void on_voice_cleared() override;
    void on_sample_rate_changed(double rate) override;

private:
    float read_kick_sample() noexcept;
    float apply_choke(float x) noexcept;

    VoskSynth& vosk_synth;
    int position = 0;
    // Dropping it never frees here: the release pool holds every published kick.
    std::shared_ptr<const RenderedKick> kick;
    float choke_fade = -1.0f;
    float fade_step = choke_fade_step;
    float velocity_gain = -1.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;
    int gain_ramp_length = 0;

    JUCE_DECLARE_NON_COPYABLE(VoskVoice)
};

} // namespace vlmr
