#include "engine/VoskSynth.h"

#include "engine/PitchEstimator.h"
#include "engine/VoskFadeConverter.h"
#include "engine/VoskVoice.h"
#include "engine/WaveState.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vlmr
{

namespace vosk_synth_cpp
{
// The bound parameters. The first six are the fades; every one but master_gain and
// velocity_on shapes the kick and re-renders it.
enum Handle
{
    fade_1_center,
    fade_1_length,
    fade_2_center,
    fade_2_length,
    fade_out_center,
    fade_out_length,
    master_gain_handle,
    crv_gain,
    crv_sat,
    crv_pitch,
    crv_cutoff,
    crv_reso,
    crv_dirt,
    punch_protect_on,
    clip_on,
    wave_1_gain,
    wave_2_gain,
    wave_3_gain,
    wave_1_phase,
    wave_2_phase,
    wave_3_phase,
    wave_1_offset,
    wave_2_offset,
    wave_3_offset,
    wave_1_pitch,
    wave_2_pitch,
    wave_3_pitch,
    wave_1_mute,
    wave_2_mute,
    wave_3_mute,
    wave_1_solo,
    wave_2_solo,
    wave_3_solo,
    velocity_on_handle,
    num_handles
};

constexpr std::array<const char*, num_handles> handle_ids {
    "fade_1_center", "fade_1_length",    "fade_2_center", "fade_2_length", "fade_out_center", "fade_out_length",
    "master_gain",   "crv_gain",         "crv_sat",       "crv_pitch",     "crv_cutoff",      "crv_reso",
    "crv_dirt",      "punch_protect_on", "clip_on",       "wave_1_gain",   "wave_2_gain",     "wave_3_gain",
    "wave_1_phase",  "wave_2_phase",     "wave_3_phase",  "wave_1_offset", "wave_2_offset",   "wave_3_offset",
    "wave_1_pitch",  "wave_2_pitch",     "wave_3_pitch",  "wave_1_mute",   "wave_2_mute",     "wave_3_mute",
    "wave_1_solo",   "wave_2_solo",      "wave_3_solo",   "velocity_on",
};

constexpr float crossover_hz = 100.0f;
// The two switches count as on well below their 0.5 midpoint.
constexpr float switch_threshold = 0.1f;

// A rate that cannot be rendered gives an empty kick, recorded with the rate 0.
double recorded_rate(double rate) noexcept
{
    return rate > 0.0 && is_plausible_render_rate(rate) ? rate : 0.0;
}

bool has_note_start(const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
        if (event.numBytes >= 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] != 0)
            return true;
    return false;
}
} // namespace vosk_synth_cpp

VoskSynth::VoskSynth(int num_voices_, std::shared_ptr<ModSrcProvider> mod_sources_,
                     std::shared_ptr<ParamRegistry> params_, const CurveTable& curves,
                     std::array<std::shared_ptr<WaveState>, num_wave_parts> wave_states_, AudibilityFn is_wave_audible_)
    : Synth(num_voices_, std::move(mod_sources_), std::move(params_)),
      wave_states(std::move(wave_states_)),
      is_wave_audible(std::move(is_wave_audible_)),
      kick_rendered_relay([this] { _on_kick_rendered.emit(render_id.load()); })
{
    using namespace vosk_synth_cpp;
    param_handles.reserve(num_handles);
    tick_reading.values.reserve(num_handles);
    offline_reading.values.reserve(num_handles);
    for (const auto* id : handle_ids)
    {
        param_handles.push_back(params != nullptr ? params->get_param(id) : nullptr);
        if (param_handles.size() == fade_out_length + 1 && param_handles[fade_1_center] != nullptr &&
            param_handles[fade_2_center] != nullptr)
            fade_converter =
                std::make_shared<VoskFadeConverter>(param_handles[fade_1_center], param_handles[fade_2_center]);
    }
    master_gain = param_handles[master_gain_handle];
    velocity_on = param_handles[velocity_on_handle];
    for (size_t slot = 0; slot < num_curve_slots; ++slot)
        curve_handles[slot] = curves[curve_param_ids[slot]];
    vosk_voices.reserve(static_cast<size_t>(juce::jmax(0, num_voices)));

    // The parameters need no connection: the tick compares their values itself.
    for (auto& wave : wave_states)
        if (wave != nullptr)
            wave->_on_source_changed.connect(*this, [this] { mark_dirty(); });
    for (auto& curve : curve_handles)
        if (curve != nullptr)
            curve->_on_points_changed.connect(*this, [this] { mark_dirty(); });

    update_kick();
    startTimer(render_interval_ms);
}

VoskSynth::~VoskSynth()
{
    stopTimer();
    unlink_all();
}

void VoskSynth::on_voice_added(Voice& voice)
{
    if (auto* vosk_voice = dynamic_cast<VoskVoice*>(&voice))
        vosk_voices.push_back(vosk_voice);
}

void VoskSynth::on_sample_rate_changed(double rate)
{
    renderer.sample_rate = rate;
    offline_renderer.sample_rate = rate;
    mark_dirty();
}

void VoskSynth::timerCallback()
{
    update_kick();
}

void VoskSynth::update_kick()
{
    if (renderer.is_rendering())
        return;
    // Cleared before anything is read: a change that arrives while the render runs renders
    // again at a later tick.
    if (! kick_dirty.exchange(false) && ! parameters_changed())
        return;
    // The full comparison still spares a render whose inputs the published kick already has: a
    // bounce published it, or a change was undone within the tick.
    read_inputs(tick_reading);
    if (made_from(kick_slot.get_latest(), tick_reading))
        return;
    if (publish(render_with(tick_reading)))
        _on_kick_rendered.emit(render_id.load());
}

// A host sets parameters on its own threads, where a non-automatable one announces nothing and
// an automatable one reaches the message thread only through a relay, possibly after this tick.
// So no signal tells the tick about parameters: it compares their values with those of the
// published kick, a few atomic reads.
bool VoskSynth::parameters_changed()
{
    read_values(tick_reading.values);
    const auto latest = kick_slot.get_latest();
    return latest == nullptr || ! same_values(latest->parameter_values, tick_reading.values);
}

std::shared_ptr<const RenderedKick> VoskSynth::take_kick_for_note() noexcept
{
    if (non_realtime && offline_kick != nullptr)
        return offline_kick;
    return kick_slot.get_current();
}

// Host automation reaches the plug-in between blocks, so every note of a sub-block starts under
// the same inputs: one look before the sub-block serves all of them.
void VoskSynth::before_render(StereoBuffer&, juce::MidiBuffer& midi, int)
{
    if (non_realtime && vosk_synth_cpp::has_note_start(midi))
        prepare_offline_kick();
}

// After the notes started: a voice that took a new kick has let go of the one it played before.
void VoskSynth::after_render(StereoBuffer&, juce::MidiBuffer& midi, int)
{
    if (non_realtime && ! retired_kicks.empty() && vosk_synth_cpp::has_note_start(midi))
        release_retired_kicks();
}

void VoskSynth::prepare_offline_kick()
{
    read_inputs(offline_reading);
    if (made_from(offline_kick, offline_reading))
        return;
    if (auto latest = kick_slot.get_latest(); made_from(latest, offline_reading))
    {
        use_offline_kick(std::move(latest));
        return;
    }
    auto kick = render_with(offline_reading);
    if (publish(kick))
        kick_rendered_relay.post();
    else
        ReleasePool::keep_alive(kick); // a real-time block may drop it later, and must not free it
    use_offline_kick(std::move(kick));
}

void VoskSynth::use_offline_kick(std::shared_ptr<const RenderedKick> kick)
{
    if (offline_kick != nullptr)
        retired_kicks.emplace_back(offline_kick);
    offline_kick = std::move(kick);
}

// A host that exports may keep its message thread waiting for the whole bounce, and with it the
// pool's sweep: every automated note would leave its kick behind. Here the thread may free, so a
// kick is freed as soon as only the pool holds it: no voice plays it, no slot or editor holds it.
void VoskSynth::release_retired_kicks()
{
    retired_kicks.erase(
        std::remove_if(retired_kicks.begin(), retired_kicks.end(),
                       [this](const std::weak_ptr<const void>& kick) { return release_pool->release_if_unused(kick); }),
        retired_kicks.end());
}

std::shared_ptr<const RenderedKick> VoskSynth::render_with(Reading& reading)
{
    // Numbered once the inputs are read: a higher number read them later.
    const int number = next_render_id.fetch_add(1);
    RenderedKick rendered;
    reading.renderer.render(rendered);
    rendered.render_id = number;
    rendered.parameter_values = reading.values;
    return std::make_shared<const RenderedKick>(std::move(rendered));
}

bool VoskSynth::publish(const std::shared_ptr<const RenderedKick>& kick)
{
    const std::lock_guard<std::mutex> guard(publish_lock);
    if (kick->render_id <= render_id.load())
        return false;
    kick_slot.store(kick);
    render_id.store(kick->render_id);
    return true;
}

void VoskSynth::read_inputs(Reading& reading) const
{
    read_values(reading.values);
    fill_inputs(reading.renderer.inputs);
}

void VoskSynth::read_values(std::vector<float>& values) const
{
    // Refilled in place, keeping its storage: every tick reads.
    values.clear();
    for (const auto& param : param_handles)
        values.push_back(param != nullptr ? param->get_value() : std::numeric_limits<float>::quiet_NaN());
}

bool VoskSynth::made_from(const std::shared_ptr<const RenderedKick>& kick, const Reading& reading)
{
    return kick != nullptr && kick->sample_rate == vosk_synth_cpp::recorded_rate(reading.renderer.sample_rate) &&
           same_values(kick->parameter_values, reading.values) &&
           same_render_inputs(kick->inputs, reading.renderer.inputs);
}

bool VoskSynth::same_values(const std::vector<float>& rendered, const std::vector<float>& now) noexcept
{
    if (rendered.size() != now.size())
        return false;
    // Bit for bit, so that a missing parameter's NaN equals itself.
    for (size_t i = 0; i < now.size(); ++i)
        if (i != vosk_synth_cpp::master_gain_handle && i != vosk_synth_cpp::velocity_on_handle &&
            ! same_bits(rendered[i], now[i]))
            return false;
    return true;
}

juce::String VoskSynth::get_pitch_note_text() const
{
    const auto latest = kick_slot.get_latest();
    // Before the first render there is no estimate, and the texts say so as a failed one does.
    return latest != nullptr ? latest->pitch_note_text : PitchEstimate().note_name();
}

juce::String VoskSynth::get_pitch_hz_text() const
{
    const auto latest = kick_slot.get_latest();
    return latest != nullptr ? latest->pitch_hz_text : PitchEstimate().hz_text();
}

std::shared_ptr<PluginParam> VoskSynth::handle(int which) const
{
    return param_handles[static_cast<size_t>(which)];
}

void VoskSynth::fill_inputs(RenderInputs& in) const
{
    using namespace vosk_synth_cpp;
    // A missing parameter reads as NaN, which the renderer replaces by the default.
    auto value_of = [this](int which) {
        const auto param = handle(which);
        return param != nullptr ? param->get_value() : std::numeric_limits<float>::quiet_NaN();
    };
    in.fade_1_center = value_of(fade_1_center);
    in.fade_1_length = value_of(fade_1_length);
    in.fade_2_position =
        fade_converter != nullptr ? fade_converter->fade_2_position() : std::numeric_limits<float>::quiet_NaN();
    in.fade_2_length = value_of(fade_2_length);
    in.fade_out_center = value_of(fade_out_center);
    in.fade_out_length = value_of(fade_out_length);
    in.crossover_hz = crossover_hz;
    in.punch_protect = value_of(punch_protect_on) > switch_threshold;
    in.clip = value_of(clip_on) > switch_threshold;

    for (int slot = 0; slot < num_curve_slots; ++slot)
    {
        auto& curve_input = in.curves[static_cast<size_t>(slot)];
        const auto& curve = curve_handles[static_cast<size_t>(slot)];
        curve_input.level = value_of(crv_gain + slot);
        // Refilled in place: every tick reads the inputs, and keeps the storage it had.
        curve_input.points.clearQuick();
        if (curve != nullptr)
            if (const auto points = curve->get_points())
                curve_input.points.addArray(*points);
    }

    for (int k = 0; k < num_wave_parts; ++k)
    {
        const auto part = static_cast<size_t>(k);
        auto& settings = in.parts[part];
        settings.gain_db = value_of(wave_1_gain + k);
        settings.phase = value_of(wave_1_phase + k) * phase_seconds[part];
        settings.offset = value_of(wave_1_offset + k);
        settings.pitch = value_of(wave_1_pitch + k);
        in.audible[part] = is_wave_audible != nullptr ? is_wave_audible(k) : true;
        in.playback[part] = wave_states[part] != nullptr ? wave_states[part]->get_playback() : nullptr;
    }
}

} // namespace vlmr
