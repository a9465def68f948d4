#pragma once

#include "engine/KickRenderer.h"
#include "foundation/MessageThreadRelay.h"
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
#include <mutex>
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
// the voices, which adopt it at their next note start. In a non-real-time host (a bounce) a note
// instead plays the kick of the inputs in force at that note: the processing thread renders it
// with a renderer of its own when the published kick was made from other inputs, and publishes
// it in turn.
// Threads: construction, the timer, update_kick, `renderer` and `_on_kick_rendered` belong to the
// message thread; mark_dirty may run on any thread and only sets the atomic `kick_dirty`. The
// audio thread alone touches `non_realtime`, `offline_renderer`, `offline_kick` and
// `retired_kicks`; in real time it only takes the published kick with a single try of its slot's
// flag and reads the master_gain and velocity_on handles through their lock-free value reads. In
// non-real-time mode it may allocate, lock and free: it frees the kicks it rendered once nothing
// but the release pool holds them.
// Publications of both renderers go through `publish_lock`, so the published record only moves
// on to a render that read its inputs later; `render_id` is atomic for the editor's polling.
class VoskSynth : public Synth, private juce::Timer, public Receiver
{
public:
    // Whether wave part 0, 1 or 2 sounds under the mute and solo switches; called where the
    // inputs are read: the message thread, and the processing thread of a non-real-time host.
    using AudibilityFn = std::function<bool(int part)>;

    static constexpr int render_interval_ms = 50;

    // `curves` holds the six curves by their parameter ids (crv_gain ... crv_dirt); the wave
    // states are WAVE_1 to WAVE_3. Renders the first kick (empty while no rate is known) and
    // starts the render timer.
    VoskSynth(int num_voices, std::shared_ptr<ModSrcProvider> mod_sources, std::shared_ptr<ParamRegistry> params,
              const CurveTable& curves, std::array<std::shared_ptr<WaveState>, num_wave_parts> wave_states,
              AudibilityFn is_wave_audible);
    ~VoskSynth() override;

    // Renders and publishes a new kick when a change was announced or a parameter changed, the
    // inputs differ from the published kick's and no render is running. Message thread.
    void update_kick();
    // Announces a change the parameter values do not show: a sample, a curve's points, the rate.
    void mark_dirty() noexcept { kick_dirty.store(true); }
    bool is_kick_dirty() const noexcept { return kick_dirty.load(); }

    // The published kick's pitch estimate, for the editor's labels; message thread.
    juce::String get_pitch_note_text() const;
    juce::String get_pitch_hz_text() const;
    // The message thread's renderer.
    const KickRenderer& get_renderer() const noexcept { return renderer; }

    // Whether the host renders this block in non-real-time mode; the model sets it before every
    // sub-block. Audio thread.
    void set_non_realtime(bool on) noexcept { non_realtime = on; }

    // The voices added so far that are VoskVoices, in voice-list order; a note start chokes
    // the others through it.
    const std::vector<VoskVoice*>& get_vosk_voices() const noexcept { return vosk_voices; }

    // The timer's tick; public so that tests can drive it.
    void timerCallback() override;

    // The newest published kick with its render number and rate; empty before the first
    // render. Message thread: the editor's wave display and export read it.
    std::shared_ptr<const RenderedKick> get_latest_kick() const { return kick_slot.get_latest(); }
    // The render number of the last published kick.
    int get_render_id() const noexcept { return render_id.load(); }
    // The kick a voice starts a note with. Audio thread: in real time a single try of the slot's
    // flag, the voice keeping the kick it had when the try fails; in non-real-time mode the kick
    // of the inputs in force, which the block's start made sure of.
    std::shared_ptr<const RenderedKick> take_kick_for_note() noexcept;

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
    void before_render(StereoBuffer& target, juce::MidiBuffer& midi, int n) override;
    void after_render(StereoBuffer& target, juce::MidiBuffer& midi, int n) override;

private:
    // What a render reads: the renderer's inputs and the parameter values they come from.
    struct Reading
    {
        KickRenderer& renderer;
        std::vector<float> values;
    };

    // Reads every input of a render as it stands now; both renderers read here.
    void read_inputs(Reading& reading) const;
    // The bound parameters' values, in handle order.
    void read_values(std::vector<float>& values) const;
    // Whether a kick-shaping parameter differs from the published kick's; reads into `tick_reading`.
    bool parameters_changed();
    void fill_inputs(RenderInputs& in) const;
    std::shared_ptr<PluginParam> handle(int which) const;
    // Whether the kick was rendered from what the reading holds.
    static bool made_from(const std::shared_ptr<const RenderedKick>& kick, const Reading& reading);
    // Whether two sets of parameter values render the same kick (master_gain and velocity_on
    // do not shape it).
    static bool same_values(const std::vector<float>& rendered, const std::vector<float>& now) noexcept;

    // Renders what was read, numbered after every render whose inputs were read before.
    std::shared_ptr<const RenderedKick> render_with(Reading& reading);
    // Publishes the kick unless a render that read its inputs later is published already.
    bool publish(const std::shared_ptr<const RenderedKick>& kick);
    // Non-real-time mode, before a sub-block with a note start: `offline_kick` becomes the kick
    // of the inputs in force, rendered here when neither it nor the published kick is.
    void prepare_offline_kick();
    // Makes `kick` the offline kick; the one before is retired.
    void use_offline_kick(std::shared_ptr<const RenderedKick> kick);
    // Non-real-time mode: frees every retired kick that nothing but the pool holds any more.
    void release_retired_kicks();

    // Held so that published kicks always have a pool to die in.
    ReleasePool::Handle release_pool;
    // The newest kick is the slot's pending object until a voice adopts it.
    SharedSlot<const RenderedKick> kick_slot;
    std::mutex publish_lock;
    std::atomic<int> render_id { -1 };
    std::atomic<int> next_render_id { 0 };
    KickRenderer renderer;
    KickRenderer offline_renderer;
    Reading tick_reading { renderer, {} };
    Reading offline_reading { offline_renderer, {} };
    std::shared_ptr<const RenderedKick> offline_kick;
    // Offline kicks that were replaced and not yet freed; voices may still play them.
    std::vector<std::weak_ptr<const void>> retired_kicks;
    bool non_realtime = false;
    // The bound parameters, in the order of VoskSynth.cpp's id table.
    std::vector<std::shared_ptr<PluginParam>> param_handles;
    std::shared_ptr<PluginParam> master_gain;
    std::shared_ptr<PluginParam> velocity_on;
    std::shared_ptr<VoskFadeConverter> fade_converter;
    std::array<std::shared_ptr<VoskCurve>, num_curve_slots> curve_handles;
    std::array<std::shared_ptr<WaveState>, num_wave_parts> wave_states;
    AudibilityFn is_wave_audible;
    std::vector<VoskVoice*> vosk_voices;
    // A wave part's sample, a curve's points or the rate changed since the last tick read the
    // inputs. Parameters are not announced here: the tick compares their values.
    std::atomic<bool> kick_dirty { true };
    // Announces a kick published by the processing thread on the message thread. Declared
    // last: destroyed first.
    MessageThreadRelay kick_rendered_relay;

    friend struct test::KickSlotAccess;
    JUCE_DECLARE_NON_COPYABLE(VoskSynth)
};

} // namespace vlmr
