#pragma once

#include "state/ModValueSource.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vlmr
{

class Synth;
class Voice;

// The interface of every modulation source: it hears the synthesiser's block, voice and MIDI
// events and delivers one value per voice and one global value.
// Threads: construction, on_created and set_sample_counter run on the message thread; every
// event and both value getters run on the audio thread, except get_value, which the editor
// may also poll. Values read across threads must be single floats written by atomic exchange.
class IModSrc : public ModValueSource
{
public:
    IModSrc(juce::String object_id, Synth& synth);
    ~IModSrc() override;

    virtual void set_sample_counter(const std::atomic<std::int64_t>* counter);
    virtual void on_created();

    virtual void note_started(Voice& voice);
    virtual void note_released(Voice& voice);
    virtual void voice_stopped(Voice& voice);
    virtual void pressure_changed(Voice& voice);
    virtual void pitchbend_changed(Voice& voice);
    virtual void timbre_changed(Voice& voice);
    virtual void key_state_changed(Voice& voice);
    virtual void voice_block_start(Voice& voice, int num_samples);
    virtual void voice_block_end(Voice& voice, int num_samples);
    virtual void block_start(int num_samples);
    virtual void block_end(int num_samples);
    virtual void set_sample_rate(double rate);
    virtual void handle_controller(int midi_channel, int controller_number, int value);
    // value in -1..1
    virtual void master_pitchbend_changed(float value);

    float get_voice_value(int voice_index) override = 0;
    float get_value() override = 0;

    // The global value of a source that keeps one value per voice (indexed by voice index):
    // the largest value over the voices that play, never below 0. Entries beyond `count`
    // count as 0. Lock-free; the audio thread and the editor call it.
    float max_over_active_voices(const std::atomic<float>* values, std::size_t count) const noexcept;

    const juce::String& get_object_id() const noexcept { return object_id; }
    Synth& get_synth() const noexcept { return synth; }
    // The provider's running count of rendered samples; null until the source is added to one.
    const std::atomic<std::int64_t>* get_sample_counter() const noexcept { return sample_counter; }

protected:
    const juce::String object_id;
    Synth& synth;
    const std::atomic<std::int64_t>* sample_counter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE(IModSrc)
};

} // namespace vlmr
