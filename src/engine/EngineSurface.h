#pragma once

#include "engine/KickRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr
{

class ParamRegistry;
class PeakMeter;
class PluginParam;
class Playhead;
class TheState;
class UserMessage;
class VlmrUndoManager;
class VoskCurve;
class VoskFadeConverter;
class VoskModel;
class VoskProcessor;
class VoskSynth;
class WaveState;

// Everything the editor reads and drives of one instance's engine, and the threads it may do it
// from. The editor holds one for as long as it lives and reaches the engine through it alone;
// the objects it hands out are shared or belong to the processor, so they outlive an editor that
// keeps them, and none of them races a host's prepare call (prepare holds the message thread
// while it runs). It is a pair of references: copies reach the same instance.
class EngineSurface
{
public:
    explicit EngineSurface(VoskProcessor& processor);

    // --- Message thread ----------------------------------------------------------------------

    // The framework's processor, which the editor window is made for.
    juce::AudioProcessor& audio_processor() const noexcept;
    // The instance's log channel.
    int log_channel() const noexcept;
    // The per-user settings file, shared by every instance through the disk.
    juce::PropertiesFile& settings() const noexcept;
    // The instance's one undo history; its undo_step and redo_step hold the state lock.
    VlmrUndoManager& undo_history() const noexcept;
    // The channel of the editor's message line.
    UserMessage& user_message() const noexcept;
    // The editor's height as last laid out, kept for the next editor; -1 before the first.
    int editor_height() const noexcept;
    void set_editor_height(int height) noexcept;
    // Each editor counts itself in when made and out when destroyed: an off-thread state load
    // runs differently while one is open.
    void editor_opened() noexcept;
    void editor_closed() noexcept;

    // The newest kick: samples, render number and the rate they were rendered at, always from
    // one render. Empty before the first render.
    std::shared_ptr<const RenderedKick> latest_kick() const;
    // The synthesiser, for its _on_kick_rendered signal.
    VoskSynth& synth() const;
    // The last render's pitch estimate: note name ("?" without one) and whole hertz ("???").
    juce::String pitch_note_text() const;
    juce::String pitch_hz_text() const;
    // Where the second crossfade lies for the first one's position; the wave display drags the
    // fades through it.
    std::shared_ptr<VoskFadeConverter> fade_converter() const;
    // The point curve of a curve parameter id (crv_gain ... crv_dirt); null for another id.
    std::shared_ptr<VoskCurve> curve(const juce::String& param_id) const;
    // Wave part 0 (TRANSIENT), 1 (BODY) or 2 (TAIL); null outside.
    std::shared_ptr<WaveState> wave_part(int part) const;
    std::shared_ptr<PluginParam> mute_param(int part) const;
    std::shared_ptr<PluginParam> solo_param(int part) const;
    // Whether the part sounds under mute and solo.
    bool is_wave_audible(int part) const;
    bool any_solo() const;
    // Where the patch choosers start; not saved.
    juce::File patch_browse_dir() const;
    void set_patch_browse_dir(const juce::File& dir);
    // The parameters by id, for binding widgets; their values follow their own thread rules.
    std::shared_ptr<ParamRegistry> param_registry() const;
    // The state owner: patch name, unsaved-changes flag, patch files.
    std::shared_ptr<TheState> state() const;
    // The output meter for a display that keeps it alive; its level reads are atomic.
    std::shared_ptr<PeakMeter> shared_peak_meter() const;

    // --- Any thread (atomics written by the audio thread or the editor) ----------------------

    // The tempo auto-play follows and the editor shows.
    double tempo_bpm() const noexcept;
    void set_tempo_bpm(double bpm) noexcept;
    // While set, the audio thread copies the host's tempo into the tempo at every block.
    bool follows_host_tempo() const noexcept;
    void set_follow_host_tempo(bool follow) noexcept;
    bool is_auto_playing() const noexcept;
    void set_auto_play(bool on) noexcept;
    // The output level on the display scale and the clip flag, as the audio thread left them.
    const PeakMeter& peak_meter() const noexcept;

private:
    VoskProcessor& processor;
    VoskModel& model;
    Playhead& playhead;
};

} // namespace vlmr
