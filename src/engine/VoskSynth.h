#pragma once

#include "engine/KickRenderer.h"
#include "foundation/Receiver.h"
#include "foundation/ReleasePool.h"
#include "foundation/SharedSlot.h"
#include "foundation/Signal.h"
#include "modulation/CurveTable.h"
#include "modulation/Synth.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vlmr
{

class PluginParam;
class VoskCurve;
class VoskFadeConverter;
class VoskVoice;
class WaveState;

namespace test
{
struct KickSlotAccess;
}

// The product's synthesiser: it owns the kick renderer, re-renders the kick on the message
// thread within one 50 ms tick after anything that shapes it has changed, and publishes it for
// the voices, which adopt it at their next note start.
// Threads: construction, the timer, update_kick, the renderer and the publication run on the
// message thread (so does `rendered_values`); mark_dirty may run on any thread (host automation)
// and only sets the atomic `kick_dirty`; the editor reads the published kick on the message
// thread; the voices take it on the audio thread with a single try of its slot's flag and read the master_gain and velocity_on handles through their
// lock-free value reads.
class VoskSynth : public Synth, private juce::Timer, public Receiver
{
public:
    // Whether wave part 0, 1 or 2 sounds under the mute and solo switches; message thread.
    using AudibilityFn = std::function<bool(int part)>;

    static constexpr int render_interval_ms = 50;

    // `curves` holds the six curves by their parameter ids (crv_gain ... crv_dirt); the wave
    // states are WAVE_1 to WAVE_3. Renders the first kick (empty while no rate is known) and
    // starts the render timer.
    VoskSynth(int num_voices, std::shared_ptr<ModSrcProvider> mod_sources, std::shared_ptr<ParamRegistry> params,
              const CurveTable& curves, std::array<std::shared_ptr<WaveState>, num_wave_parts> wave_states,
              AudibilityFn is_wave_audible);
    ~VoskSynth() override;

    // Renders and publishes a new kick when something changed since the last render began and
    // no render is running.
    void update_kick();
    void mark_dirty() noexcept { kick_dirty.store(true); }
    bool is_kick_dirty() const noexcept { return kick_dirty.load(); }

    // The last render's pitch estimate, for the editor's labels.
    const juce::String& get_pitch_note_text() const noexcept { return renderer.get_pitch_note_text(); }
    const juce::String& get_pitch_hz_text() const noexcept { return renderer.get_pitch_hz_text(); }
    const KickRenderer& get_renderer() const noexcept { return renderer; }

    // The voices added so far that are VoskVoices, in voice-list order; a note start chokes
    // the others through it.
    const std::vector<VoskVoice*>& get_vosk_voices() const noexcept { return vosk_voices; }

    // The timer's tick; public so that tests can drive it.
    void timerCallback() override;

    // The newest published kick with its render number and rate; empty before the first
    // render. Message thread: the editor's wave display and export read it.
    std::shared_ptr<const RenderedKick> get_latest_kick() const { return kick_slot.get_latest(); }
    // The render number of the last published kick; message thread.
    int get_render_id() const noexcept { return render_id; }
    // The kick a voice starts a note with. Audio thread: a single try of the slot's flag, the
    // voice keeping the kick it had when the try fails.
    std::shared_ptr<const RenderedKick> take_kick_for_note() noexcept { return kick_slot.get_current(); }

    Signal<int> _on_kick_rendered;

    // The voices read these two on the audio thread; neither re-renders the kick.
    const std::shared_ptr<PluginParam>& get_master_gain() const noexcept { return master_gain; }
    const std::shared_ptr<PluginParam>& get_velocity_on() const noexcept { return velocity_on; }
    // Shared with the editor's waveform display, which drags the fades through it.
    const std::shared_ptr<VoskFadeConverter>& get_fade_converter() const noexcept { return fade_converter; }

protected:
    void on_voice_added(Voice& voice) override;
    void on_sample_rate_changed(double rate) override;
    void on_reset() override {}

private:
    // Whether a bound parameter now holds another value than the last render read.
    bool values_changed_since_render() const;
    void fill_inputs();
    std::shared_ptr<PluginParam> handle(int which) const;

    void publish(RenderedKick kick);

    // Held so that published kicks always have a pool to die in.
    ReleasePool::Handle release_pool;
    // The newest kick is the slot's pending object until a voice adopts it.
    SharedSlot<const RenderedKick> kick_slot;
    int render_id = -1;
    KickRenderer renderer;
    // The bound parameters, in the order of VoskSynth.cpp's id table.
    std::vector<std::shared_ptr<PluginParam>> param_handles;
    std::shared_ptr<PluginParam> master_gain;
    std::shared_ptr<PluginParam> velocity_on;
    std::shared_ptr<VoskFadeConverter> fade_converter;
    std::array<std::shared_ptr<VoskCurve>, num_curve_slots> curve_handles;
    std::array<std::shared_ptr<WaveState>, num_wave_parts> wave_states;
    AudibilityFn is_wave_audible;
    std::vector<VoskVoice*> vosk_voices;
    std::atomic<bool> kick_dirty { true };
    // The values of the bound parameters as the last render read them (NaN for a missing one).
    // A host may change a parameter on its own threads without any signal reaching us (the
    // non-automatable ones stay silent there), so every tick compares against these.
    std::vector<float> rendered_values;

    friend struct test::KickSlotAccess;
    JUCE_DECLARE_NON_COPYABLE(VoskSynth)
};

} // namespace vlmr
