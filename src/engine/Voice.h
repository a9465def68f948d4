#pragma once

#include "modulation/AnalogADSR.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace vlmr
{

class Synth;

// One voice of the synthesiser, owned by the framework's voice list.
// Threads: built and indexed on the message thread before the first block; `state` is
// written by atomic exchange on the audio thread and read by modulation code on any thread; the
// envelope is the audio thread's once the voice plays.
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

    Synth& synth;
    std::atomic<int> state { idle };
    AnalogADSR envelope;

private:
    int index = -1;

    JUCE_DECLARE_NON_COPYABLE(Voice)
};

} // namespace vlmr
