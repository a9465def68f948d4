#pragma once

#include "modulation/NoteTracker.h"
#include "modulation/StereoBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace vlmr
{

class ModSrcProvider;
class ParamRegistry;
class Voice;

// The product's MPE synthesiser: the framework's voice handling, with every modulation source
// and the parameter registry following each block, voice and note event. The notes themselves
// are kept by our NoteTracker, which never allocates; the framework's own MPE instrument stays
// empty, so its zone and legacy-mode settings do not apply here.
// Threads: built and given its voices on the message thread; render and everything under it,
// the note tracker included, run on the audio thread; set_sample_rate and reset run on the
// host's prepare/reset thread while no block runs and leave the release of the tracked notes to
// the next render through the atomic `release_notes_pending`. `active_voice_count` changes by
// atomic increment and decrement on the audio thread and is read by modulation code on any
// thread.
class Synth : public juce::MPESynthesiser
{
public:
    Synth(int num_voices, std::shared_ptr<ModSrcProvider> mod_sources, std::shared_ptr<ParamRegistry> params);
    ~Synth() override;

    // Takes ownership; the voice's index becomes its position in `voice_list`.
    void add_voice(Voice* voice);

    // A new rate stops every playing voice (the framework turns them off) and reaches every
    // source and envelope. The same rate again does nothing.
    void set_sample_rate(double rate);

    // Renders n samples (at most the target's length) into the target, replacing its contents.
    void render(StereoBuffer& target, juce::MidiBuffer& midi, int n) noexcept;

    // Stops every voice at once.
    void reset();

    void handleMidiEvent(const juce::MidiMessage& message) override;
    void handleController(int midi_channel, int controller_number, int value) override;
    using juce::MPESynthesiser::renderNextSubBlock;
    void renderNextSubBlock(juce::AudioBuffer<float>& buffer, int start, int n) override;

    // The framework's lock under which voices are added, started, stopped and rendered.
    const juce::CriticalSection& get_voices_lock() const noexcept { return voicesLock; }

    // The channel-1 pitch-wheel value in -1..1 that the sources hear as master pitch bend.
    static float pitch_wheel_value(const juce::MidiMessage& message) noexcept;

    const int num_voices;
    double sample_rate = -1.0;
    // Not owning: the framework's own list owns the voices.
    std::vector<Voice*> voice_list;
    std::shared_ptr<ModSrcProvider> mod_sources;
    std::shared_ptr<ParamRegistry> params;
    std::atomic<int> active_voice_count { 0 };

protected:
    virtual void on_voice_added(Voice&) {}
    virtual void on_sample_rate_changed(double) {}
    virtual void on_reset() {}
    virtual void before_render(StereoBuffer&, juce::MidiBuffer&, int) {}
    virtual void before_sub_block(StereoBuffer&, int) {}
    virtual void after_sub_block(StereoBuffer&, int) {}
    virtual void after_render(StereoBuffer&, juce::MidiBuffer&, int) {}

private:
    NoteTracker note_tracker { *this };
    std::atomic<bool> release_notes_pending { false };

    JUCE_DECLARE_NON_COPYABLE(Synth)
};

} // namespace vlmr
