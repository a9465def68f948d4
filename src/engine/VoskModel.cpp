#include "engine/VoskModel.h"

#include "engine/Playhead.h"
#include "engine/PluginProcessor.h"
#include "engine/VoskSynth.h"
#include "engine/VoskVoice.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "foundation/PeakMeter.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"
#include "modulation/VoskCurve.h"
#include "modulation/VoskCurveModSanitizer.h"
#include "modulation/VoskCurveSanitizer.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

#include <limits>

namespace vlmr
{

namespace vosk_model_cpp
{
// The meter's speed 1.0: decay 0.992 per sample, hold 4410 samples at 44100 Hz.
constexpr float peak_meter_speed = 1.0f;

bool is_switched_on(const std::shared_ptr<PluginParam>& param)
{
    return param != nullptr && param->get_value01() > 0.5f;
}
} // namespace vosk_model_cpp

int auto_play_interval(double sample_rate, double bpm) noexcept
{
    if (! (sample_rate > 0.0) || ! (bpm > 0.0))
        return 0;
    const double interval = std::trunc(sample_rate / bpm * 60.0);
    // A near-zero tempo would overflow; such a beat never comes within a session anyway.
    return static_cast<int>(juce::jmin(interval, std::numeric_limits<int>::max() / 2.0));
}

VoskModel::VoskModel(PluginProcessor& processor_)
    : Model(processor_),
      peak_meter(std::make_shared<PeakMeter>(vosk_model_cpp::peak_meter_speed))
{
    create_parts();
    create_synth();
    mod_strip_state->run_sanitizers();
    modulation_registry->run_sanitizers();
    the_state->set_dirty(false);
    load_init_patch();
    undo_manager->clearUndoHistory();
    // A loaded state is rendered before its load returns: a host that restores a state from its
    // own thread waits for the load and may play a note at once, before the next render tick.
    auto* kick_synth = synth.get();
    the_state->_on_state_loaded.connect(*kick_synth, [kick_synth] { kick_synth->update_kick(); });
    pending_midi.ensureSize(reserved_midi_bytes);
    carry_midi.ensureSize(reserved_midi_bytes);
    patch_browse_dir = user_patches_dir();
}

VoskModel::~VoskModel()
{
    // No change of the strip may reach the provider while the graph is taken down.
    mod_src_provider->unlink_all();
    for (auto param = solo_params.rbegin(); param != solo_params.rend(); ++param)
        param->reset();
    for (auto param = mute_params.rbegin(); param != mute_params.rend(); ++param)
        param->reset();
    carry_midi.clear();
    pending_midi.clear();
    for (auto part = wave_parts.rbegin(); part != wave_parts.rend(); ++part)
        part->reset();
    curves_by_param.clear();
    for (auto curve = curves.rbegin(); curve != curves.rend(); ++curve)
        curve->reset();
    synth.reset();
    peak_meter.reset();
}

void VoskModel::create_parts()
{
    register_main_adsr_src(*mod_src_registry);
    register_curve_src(*mod_src_registry, curves_by_param);
    the_state->add_listener(param_registry.get());
    the_state->add_part(mod_strip_state.get());
    mod_strip_state->add_sanitizer(std::make_shared<VoskCurveSanitizer>(&curves_by_param));
    the_state->add_part(modulation_registry.get());
    modulation_registry->add_sanitizer(std::make_shared<VoskCurveModSanitizer>(&curves_by_param, mod_strip_state));

    add_curve(0, CurveIds::Gain_Curve, "crv_gain", "Gain");
    add_curve(1, CurveIds::Sat_Curve, "crv_sat", "Glue");
    add_curve(2, CurveIds::Pitch_Curve, "crv_pitch", "Pitch");
    add_curve(3, CurveIds::Cutoff_Curve, "crv_cutoff", "Cutoff");
    add_curve(4, CurveIds::Reso_Curve, "crv_reso", "Resonance");
    add_curve(5, CurveIds::Dirt_Curve, "crv_dirt", "Vosk");

    const std::array<juce::Identifier, 3> wave_ids { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 };
    for (size_t i = 0; i < wave_parts.size(); ++i)
        wave_parts[i] = std::make_shared<WaveState>(wave_ids[i], state_lock, undo_manager);
    for (auto& part : wave_parts)
        the_state->add_part(part.get());

    for (size_t i = 0; i < mute_params.size(); ++i)
    {
        const auto number = juce::String(static_cast<int>(i) + 1);
        mute_params[i] = param_registry->get_param("wave_" + number + "_mute");
        solo_params[i] = param_registry->get_param("wave_" + number + "_solo");
    }

    undo_manager->clearUndoHistory();
    undo_manager->begin_transaction("init");
}

void VoskModel::add_curve(size_t slot, const juce::Identifier& tree_type, const juce::String& param_id,
                          const juce::String& label)
{
    auto curve = std::make_shared<VoskCurve>(tree_type, label, state_lock, undo_manager);
    curves[slot] = curve;
    curves_by_param.set(param_id, curve);
    the_state->add_part(curve.get());
}

void VoskModel::create_synth()
{
    synth = std::make_shared<VoskSynth>(voice_count, mod_src_provider, param_registry, curves_by_param, wave_parts,
                                        [this](int part) { return is_wave_audible(part); });
    for (int i = 0; i < voice_count; ++i)
        synth->add_voice(new VoskVoice(*synth));

    // The provider is the receiver: its sources live exactly as long as it follows the strip.
    auto* provider = mod_src_provider.get();
    auto* registry = mod_src_registry.get();
    auto* kick_synth = synth.get();
    mod_strip_state->_on_fx_inserted.connect(*provider, [provider, registry, kick_synth](juce::ValueTree& tree, int) {
        provider->add(registry->create(tree, *kick_synth));
    });
    mod_strip_state->_on_fx_removed.connect(
        *provider, [provider](juce::ValueTree& tree, int) { provider->remove(get_object_id(tree)); });
    for (const auto& child : mod_strip_state->get_tree())
        provider->add(registry->create(child, *kick_synth));
}

void VoskModel::load_init_patch()
{
    // A missing or unreadable file is logged and shown by the load; the state that the parts
    // and sanitizers built stays.
    the_state->set_plugin_state_from_file(init_patch_file(), true, {});
}

void VoskModel::prepare(double rate)
{
    synth->set_sample_rate(rate);
    peak_meter->set_sample_rate(rate);
    sample_rate = rate;
}

void VoskModel::reset()
{
    synth->reset();
}

void VoskModel::process_block(juce::MidiBuffer& midi, int n) noexcept
{
    schedule_auto_play(n);
    deliver_pending_midi(midi, n);
    // The host says at every block whether it renders in real time; a bounce may switch.
    synth->set_non_realtime(processor->isNonRealtime());
    if (n > 0)
        synth->render(output, midi, n);
    peak_meter->process(output.left.get_data(), n);
    midi.clear();
}

// Keeps one note ahead in `pending_midi`: the next note falls `auto_play_countdown` samples
// after the start of the sub-block, its note-off 1000 samples later.
void VoskModel::schedule_auto_play(int n) noexcept
{
    if (! auto_play.load())
    {
        auto_play_countdown = -1;
        return;
    }

    int countdown = auto_play_countdown;
    if (countdown <= n)
    {
        const int interval = auto_play_interval(sample_rate, processor->get_playhead().bpm.load());
        const int at = juce::jmax(countdown, 0);
        if (interval > 0)
        {
            const juce::uint8 note_on[] { 0x90, static_cast<juce::uint8>(auto_play_note), 0x7f };
            const juce::uint8 note_off[] { 0x80, static_cast<juce::uint8>(auto_play_note), 0x00 };
            pending_midi.addEvent(note_on, 3, at);
            pending_midi.addEvent(note_off, 3, at + auto_play_note_length);
        }
        // Without a usable tempo the note stays due and sounds as soon as there is one.
        countdown = at + interval;
    }
    auto_play_countdown = countdown - n;
}

// Hands the pending events of this sub-block over and keeps the rest, re-timed to the next one.
void VoskModel::deliver_pending_midi(juce::MidiBuffer& midi, int n) noexcept
{
    carry_midi.clear();
    for (const auto event : pending_midi)
    {
        if (event.samplePosition < n)
            midi.addEvent(event.data, event.numBytes, juce::jmax(event.samplePosition, 0));
        else
            carry_midi.addEvent(event.data, event.numBytes, event.samplePosition - n);
    }
    pending_midi.swapWith(carry_midi);
}

namespace vosk_model_cpp
{
template <typename T, size_t N>
T element_or_none(const std::array<T, N>& items, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? items[static_cast<size_t>(index)] : T {};
}
} // namespace vosk_model_cpp

std::shared_ptr<VoskCurve> VoskModel::get_curve(const juce::String& param_id) const
{
    return curves_by_param.contains(param_id) ? curves_by_param[param_id] : nullptr;
}

std::shared_ptr<WaveState> VoskModel::get_wave_part(int part) const
{
    return vosk_model_cpp::element_or_none(wave_parts, part);
}

std::shared_ptr<PluginParam> VoskModel::get_mute_param(int part) const
{
    return vosk_model_cpp::element_or_none(mute_params, part);
}

std::shared_ptr<PluginParam> VoskModel::get_solo_param(int part) const
{
    return vosk_model_cpp::element_or_none(solo_params, part);
}

bool VoskModel::is_wave_audible(int part) const
{
    using namespace vosk_model_cpp;
    if (part < 0 || part >= static_cast<int>(wave_parts.size()))
        return false;
    const auto index = static_cast<size_t>(part);
    if (is_switched_on(solo_params[index]))
        return true;
    if (is_switched_on(mute_params[index]))
        return false;
    for (size_t other = 0; other < solo_params.size(); ++other)
        if (other != index && is_switched_on(solo_params[other]))
            return false;
    return true;
}

bool VoskModel::any_solo() const
{
    for (const auto& solo : solo_params)
        if (vosk_model_cpp::is_switched_on(solo))
            return true;
    return false;
}

} // namespace vlmr
