#include "modulation/Voice.h"

#include "modulation/ModSrcProvider.h"
#include "modulation/Synth.h"
#include "state/ParamRegistry.h"

namespace vlmr
{

namespace voice_cpp
{
// The nominal block the sources compute a new voice's values for before it first renders.
constexpr int note_start_block_samples = 10;

bool is_valid_note(const juce::MPENote& note) noexcept
{
    return note.midiChannel >= 1 && note.midiChannel <= 16 && note.initialNote < 128;
}
} // namespace voice_cpp

Voice::Voice(Synth& owner) : synth(owner) {}

void Voice::set_index(int new_index) noexcept
{
    index = new_index;
    envelope.voice_index = new_index;
}

void Voice::noteStarted()
{
    set_state(playing);
    ++synth.active_voice_count;
    if (auto* sources = synth.mod_sources.get())
    {
        sources->note_started(*this);
        sources->voice_block_start(*this, voice_cpp::note_start_block_samples);
        sources->voice_block_end(*this, voice_cpp::note_start_block_samples);
    }
    if (auto* params = synth.params.get())
    {
        params->update_voice_modulation(index);
        params->update_voice_modulation(index);
    }
    on_note_started();
}

void Voice::noteStopped(bool allow_tail_off)
{
    if (state.load() == released)
        return;
    if (allow_tail_off)
        set_state(released);
    else
        stop_note();
    on_note_stopped(state.load() == released);
    if (auto* sources = synth.mod_sources.get())
        sources->note_released(*this);
}

void Voice::notePressureChanged()
{
    if (auto* sources = synth.mod_sources.get())
        sources->pressure_changed(*this);
}

void Voice::notePitchbendChanged()
{
    if (auto* sources = synth.mod_sources.get())
        sources->pitchbend_changed(*this);
    on_pitchbend_changed();
}

void Voice::noteTimbreChanged()
{
    if (auto* sources = synth.mod_sources.get())
        sources->timbre_changed(*this);
}

void Voice::noteKeyStateChanged()
{
    if (auto* sources = synth.mod_sources.get())
        sources->key_state_changed(*this);
}

void Voice::renderNextBlock(juce::AudioBuffer<float>& buffer, int start, int n)
{
    auto* sources = synth.mod_sources.get();
    if (sources != nullptr)
        sources->voice_block_start(*this, n);
    if (auto* params = synth.params.get())
        params->tick_voice(index, n);
    StereoBuffer view(buffer.getWritePointer(0, start), buffer.getWritePointer(1, start), n);
    render(view, n);
    if (sources != nullptr)
        sources->voice_block_end(*this, n);
    if (envelope.get_state() == AnalogADSR::idle)
        stop_note();
}

void Voice::stop_note() noexcept
{
    if (! voice_cpp::is_valid_note(currentlyPlayingNote))
        return;
    clearCurrentNote();
    if (state.load() == idle)
        return;
    set_state(idle);
    --synth.active_voice_count;
    if (auto* sources = synth.mod_sources.get())
        sources->voice_stopped(*this);
    // The main ADSR source moves the envelope, but it may have left the source list (a state
    // without one was loaded) while this voice sounded; an envelope left in attack or release
    // would keep every later note of this voice alive for its whole kick.
    envelope.reset();
    on_voice_cleared();
}

} // namespace vlmr
