#pragma once

#include "modulation/AnalogADSR.h"
#include "modulation/StereoBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace vlmr
{

class Synth;

// One voice of the synthesiser, owned by the framework's voice list. It synthesises nothing
// itself: it tells the modulation sources and the parameter registry about its note and its
// blocks, and its subclass renders.
// Threads: built and indexed on the message thread before the first block; the note events
// and rendering run on the audio thread; `state` is written by atomic exchange there and read
// by modulation code on any thread.
class Voice : public juce::MPESynthesiserVoice
{
public:
    enum VoiceState
    {
        idle = 0,
        playing = 1,
        released = 2
    };

    explicit Voice(Synth& owner);

    // The voice's position in the synthesiser's voice list, kept by its envelope too; -1 until
    // the voice is added there.
    void set_index(int new_index) noexcept;
    int get_index() const noexcept { return index; }

    bool is_playing() const noexcept { return state.load() != idle; }

    // Ends the voice at once; a voice without a valid note is already stopped.
    void stop_note() noexcept;

    void noteStarted() override;
    void noteStopped(bool allow_tail_off) override;
    void notePressureChanged() override;
    void notePitchbendChanged() override;
    void noteTimbreChanged() override;
    void noteKeyStateChanged() override;
    using juce::MPESynthesiserVoice::renderNextBlock;
    void renderNextBlock(juce::AudioBuffer<float>& buffer, int start, int n) override;
    // The rate arrives through Synth::set_sample_rate.
    void setCurrentSampleRate(double) override {}

    Synth& synth;
    std::atomic<int> state { idle };
    AnalogADSR envelope;

protected:
    virtual void on_note_started() {}
    virtual void on_note_stopped(bool /*released*/) {}
    virtual void render(StereoBuffer& /*view*/, int /*n*/) {}
    virtual void on_voice_cleared() {}
    // Called by the synthesiser after the envelope has the new rate.
    virtual void on_sample_rate_changed(double /*rate*/) {}
    virtual void on_pitchbend_changed() {}

private:
    friend class Synth;

    void set_state(VoiceState new_state) noexcept { state.exchange(new_state); }

    int index = -1;

    JUCE_DECLARE_NON_COPYABLE(Voice)
};

} // namespace vlmr
