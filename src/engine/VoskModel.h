#pragma once

#include "engine/Model.h"
#include "modulation/CurveTable.h"

#include <array>
#include <atomic>
#include <memory>

namespace vlmr
{

class PeakMeter;
class PluginParam;
class VoskCurve;
class VoskSynth;
class WaveState;

// The product model: peak meter, the six point curves, the three wave parts, the kick
// synthesiser with its voices, the mute and solo logic of the parts, auto-play and the start-up
// state (the factory INIT patch with an empty undo history).
// Threads: built and destroyed on the message thread. process_block runs on the audio thread and
// alone touches `auto_play_countdown`, `pending_midi` and `carry_midi`; `auto_play` is an atomic
// written by the editor; prepare and reset run on the host's prepare and reset thread while no
// block runs; `sample_rate` is written there and read by process_block.
class VoskModel : public Model
{
public:
    // Samples from an auto-play note-on to its note-off.
    static constexpr int auto_play_note_length = 1000;
    static constexpr int auto_play_note = 60;
    static constexpr int reserved_midi_bytes = 1000;

    explicit VoskModel(PluginProcessor& processor);
    ~VoskModel() override;

    void prepare(double sample_rate) override;
    void reset() override;
    void process_block(juce::MidiBuffer& midi, int n) noexcept override;

    // Part 0 (TRANSIENT), 1 (BODY) or 2 (TAIL): a soloed part sounds even when muted; any other
    // part only when it is not muted and no other part is soloed.
    bool is_wave_audible(int part) const;
    bool any_solo() const;
    // The rate of the last prepare, -1 before it. The prepare thread and the audio thread read
    // it; the editor takes a kick's rate from the kick itself.
    double get_sample_rate() const noexcept { return sample_rate; }

    // The objects below live as long as the model. The editor reaches them through
    // EngineSurface, which says from which threads.
    const std::shared_ptr<PeakMeter>& get_peak_meter() const noexcept { return peak_meter; }
    const std::shared_ptr<VoskSynth>& get_synth() const noexcept { return synth; }
    // Slot order of the renderer: crv_gain, crv_sat, crv_pitch, crv_cutoff, crv_reso, crv_dirt.
    const std::array<std::shared_ptr<VoskCurve>, 6>& get_curves() const noexcept { return curves; }
    // The curve of a curve parameter id; null for any other id.
    std::shared_ptr<VoskCurve> get_curve(const juce::String& param_id) const;
    // Part 0 (TRANSIENT), 1 (BODY) or 2 (TAIL); null outside.
    std::shared_ptr<WaveState> get_wave_part(int part) const;
    std::shared_ptr<PluginParam> get_mute_param(int part) const;
    std::shared_ptr<PluginParam> get_solo_param(int part) const;

    // Any thread; the audio thread reads it at every block.
    void set_auto_play(bool on) noexcept { auto_play.store(on); }
    bool is_auto_playing() const noexcept { return auto_play.load(); }

    // Where the editor's patch choosers start; not saved. Message thread.
    const juce::File& get_patch_browse_dir() const noexcept { return patch_browse_dir; }
    void set_patch_browse_dir(const juce::File& dir) { patch_browse_dir = dir; }

private:
    void create_parts();
    void add_curve(size_t slot, const juce::Identifier& tree_type, const juce::String& param_id,
                   const juce::String& label);
    void create_synth();
    void load_init_patch();
    void schedule_auto_play(int n) noexcept;
    void deliver_pending_midi(juce::MidiBuffer& midi, int n) noexcept;

    std::shared_ptr<PeakMeter> peak_meter;
    std::shared_ptr<VoskSynth> synth;
    std::array<std::shared_ptr<VoskCurve>, 6> curves;
    CurveTable curves_by_param;
    std::array<std::shared_ptr<WaveState>, 3> wave_parts;
    std::atomic<bool> auto_play { false };
    std::array<std::shared_ptr<PluginParam>, 3> mute_params;
    std::array<std::shared_ptr<PluginParam>, 3> solo_params;
    juce::File patch_browse_dir;
    double sample_rate = -1.0;
    int auto_play_countdown = -1;
    juce::MidiBuffer pending_midi;
    juce::MidiBuffer carry_midi;

    JUCE_DECLARE_NON_COPYABLE(VoskModel)
};

// Samples between two auto-play notes: the beat length truncated toward zero; 0 (no notes) when
// the tempo or the rate is not positive.
int auto_play_interval(double sample_rate, double bpm) noexcept;

} // namespace vlmr
