/*
 * Forwards each editor-facing query and command to one of three engine objects: the processor, its
 * model, or its playhead, all bound once in the constructor. Processor calls cover settings, undo,
 * logging, editor height and the open-editor count. Model calls reach the synth's latest render,
 * curves, wave parts, mute and solo, the registry and the state. Playhead calls read and write the
 * tempo atomics. No method keeps state of its own, so each result reflects the engine at the
 * moment of the call.
 */
#include "engine/EngineSurface.h"

#include "engine/Playhead.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/VoskSynth.h"

namespace vlmr
{

// The model and playhead are taken from the processor here and never rebound, so every copy of the
// surface stays tied to this one processor.
EngineSurface::EngineSurface(VoskProcessor& edited)
    : processor(edited),
      model(edited.get_vosk_model()),
      playhead(edited.get_playhead())
{}

juce::AudioProcessor& EngineSurface::audio_processor() const noexcept
{
    return processor;
}

int EngineSurface::log_channel() const noexcept
{
    return processor.get_channel();
}

juce::PropertiesFile& EngineSurface::settings() const noexcept
{
    return processor.get_settings();
}

VlmrUndoManager& EngineSurface::undo_history() const noexcept
{
    return processor.get_undo_manager();
}

UserMessage& EngineSurface::user_message() const noexcept
{
    // Dereferences the processor's message pointer, so the processor must hold one whenever this
    // is called.
    return *processor.get_user_message();
}

int EngineSurface::editor_height() const noexcept
{
    return processor.get_editor_height();
}

void EngineSurface::set_editor_height(int height) noexcept
{
    processor.set_editor_height(height);
}

void EngineSurface::editor_opened() noexcept
{
    processor.editor_opened();
}

void EngineSurface::editor_closed() noexcept
{
    processor.editor_closed();
}

std::shared_ptr<const RenderedKick> EngineSurface::latest_kick() const
{
    // Asks the synth on every call rather than caching, so two calls may return different renders.
    return model.get_synth()->get_latest_kick();
}

VoskSynth& EngineSurface::synth() const
{
    // Dereferences the model's synth pointer, as the other synth accessors here do, so the model
    // must hold a synth.
    return *model.get_synth();
}

juce::String EngineSurface::pitch_note_text() const
{
    return model.get_synth()->get_pitch_note_text();
}

juce::String EngineSurface::pitch_hz_text() const
{
    return model.get_synth()->get_pitch_hz_text();
}

std::shared_ptr<VoskFadeConverter> EngineSurface::fade_converter() const
{
    return model.get_synth()->get_fade_converter();
}

std::shared_ptr<VoskCurve> EngineSurface::curve(const juce::String& param_id) const
{
    return model.get_curve(param_id);
}

std::shared_ptr<WaveState> EngineSurface::wave_part(int part) const
{
    return model.get_wave_part(part);
}

std::shared_ptr<PluginParam> EngineSurface::mute_param(int part) const
{
    return model.get_mute_param(part);
}

std::shared_ptr<PluginParam> EngineSurface::solo_param(int part) const
{
    return model.get_solo_param(part);
}

bool EngineSurface::is_wave_audible(int part) const
{
    return model.is_wave_audible(part);
}

bool EngineSurface::any_solo() const
{
    return model.any_solo();
}

juce::File EngineSurface::patch_browse_dir() const
{
    return model.get_patch_browse_dir();
}

void EngineSurface::set_patch_browse_dir(const juce::File& dir)
{
    model.set_patch_browse_dir(dir);
}

std::shared_ptr<ParamRegistry> EngineSurface::param_registry() const
{
    return model.param_registry;
}

std::shared_ptr<TheState> EngineSurface::state() const
{
    return model.the_state;
}

std::shared_ptr<PeakMeter> EngineSurface::shared_peak_meter() const
{
    return model.get_peak_meter();
}

double EngineSurface::tempo_bpm() const noexcept
{
    // Reads the atomic directly, while writes go through the playhead's setters below.
    return playhead.bpm.load();
}

void EngineSurface::set_tempo_bpm(double bpm) noexcept
{
    playhead.set_bpm(bpm);
}

bool EngineSurface::follows_host_tempo() const noexcept
{
    return playhead.follow_host_tempo.load();
}

void EngineSurface::set_follow_host_tempo(bool follow) noexcept
{
    playhead.set_follow_host_tempo(follow);
}

bool EngineSurface::is_auto_playing() const noexcept
{
    return model.is_auto_playing();
}

void EngineSurface::set_auto_play(bool on) noexcept
{
    model.set_auto_play(on);
}

const PeakMeter& EngineSurface::peak_meter() const noexcept
{
    // Returns a plain reference, so unlike shared_peak_meter it does not keep the meter alive; the
    // model's shared pointer must.
    return *model.get_peak_meter();
}

} // namespace vlmr
