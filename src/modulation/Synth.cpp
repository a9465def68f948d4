/*
 * Renders the framework's MPE synthesiser block by block, with the modulation sources and the
 * parameter registry stepped around every sub-block. MIDI events reach the sources as controllers
 * and channel-1 pitch wheel, then go on to the note tracker, whose note events drive the
 * framework's voices. A sample-rate change or reset stops voices outside the audio thread and sets
 * release_notes_pending. The next render then clears the tracker's notes before any MIDI of that
 * block is handled. Subclasses join in through the on_ and before/after hooks.
 */
#include "modulation/Synth.h"

#include "modulation/ModSrcProvider.h"
#include "modulation/Voice.h"
#include "state/ParamRegistry.h"

namespace vlmr
{

Synth::Synth(int num_voices_, std::shared_ptr<ModSrcProvider> mod_sources_, std::shared_ptr<ParamRegistry> params_)
    : num_voices(num_voices_),
      mod_sources(std::move(mod_sources_)),
      params(std::move(params_))
{
    voice_list.reserve(static_cast<size_t>(juce::jmax(0, num_voices)));
    // Pressure and timbre go to every note on a channel, not only the last one played there.
    note_tracker.set_pressure_tracking_mode(juce::MPEInstrument::allNotesOnChannel);
    note_tracker.set_timbre_tracking_mode(juce::MPEInstrument::allNotesOnChannel);
}

Synth::~Synth() = default;

void Synth::add_voice(Voice* voice)
{
    jassert(voice != nullptr);
    {
        const juce::ScopedLock guard(voicesLock);
        addVoice(voice);
    }
    // The index is read before push_back, so the first voice gets 0 and each index matches its
    // slot in voice_list.
    voice->set_index(static_cast<int>(voice_list.size()));
    voice_list.push_back(voice);
    on_voice_added(*voice);
}

void Synth::set_sample_rate(double rate)
{
    // sample_rate starts at -1, so the first real rate always passes this check.
    if (rate == sample_rate)
        return;
    sample_rate = rate;
    // Held notes are released with tail-off, so a playing voice would come through as released
    // and play on. Turning the playing voices off first keeps a rate change stopping them;
    // voices already released play on.
    {
        const juce::ScopedLock guard(voicesLock);
        for (auto* voice : voice_list)
            if (voice->state.load() == Voice::playing)
                voice->noteStopped(false);
    }
    release_notes_pending = true;
    setCurrentPlaybackSampleRate(rate);
    on_sample_rate_changed(rate);
    if (mod_sources != nullptr)
        mod_sources->set_sample_rate(rate);
    for (auto* voice : voice_list)
    {
        voice->envelope.set_sample_rate(rate);
        voice->on_sample_rate_changed(rate);
    }
}

void Synth::render(StereoBuffer& target, juce::MidiBuffer& midi, int n) noexcept
{
    // For example, asking for 512 samples with a 256-sample target renders 256, and zero or fewer
    // returns with the target untouched.
    n = juce::jmin(n, target.get_size());
    if (n <= 0)
        return;
    target.left.clear(n);
    target.right.clear(n);
    before_render(target, midi, n);
    float* channels[] { target.left.get_data(), target.right.get_data() };
    // Wraps the target's two arrays without copying, so the framework writes straight into them.
    juce::AudioBuffer<float> buffer(channels, 2, n);
    // Every voice was stopped when the request was made; this only clears the bookkeeping.
    if (release_notes_pending.exchange(false))
        note_tracker.release_all();
    renderNextBlock(buffer, midi, 0, n);
    after_render(target, midi, n);
}

void Synth::reset()
{
    // Stops voices without tail-off; stop_note then clears each voice's note, count and envelope,
    // and skips voices with no valid note.
    turnOffAllVoices(false);
    release_notes_pending = true;
    for (auto* voice : voice_list)
        voice->stop_note();
    on_reset();
}

float Synth::pitch_wheel_value(const juce::MidiMessage& message) noexcept
{
    // For example, 16383 gives 8191/8192 and 0 gives -1.
    return juce::jlimit(-1.0f, 1.0f, static_cast<float>(message.getPitchWheelValue() - 8192) / 8192.0f);
}

// The framework's own dispatch, with our note tracker in place of its instrument.
void Synth::handleMidiEvent(const juce::MidiMessage& message)
{
    if (message.isPitchWheel() && message.getChannel() == 1 && mod_sources != nullptr)
        mod_sources->master_pitchbend_changed(pitch_wheel_value(message));
    if (message.isController())
        handleController(message.getChannel(), message.getControllerNumber(), message.getControllerValue());
    else if (message.isProgramChange())
        handleProgramChange(message.getChannel(), message.getProgramChangeNumber());
    note_tracker.process(message);
}

void Synth::handleController(int midi_channel, int controller_number, int value)
{
    if (mod_sources != nullptr)
        mod_sources->handle_controller(midi_channel, controller_number, value);
}

void Synth::renderNextSubBlock(juce::AudioBuffer<float>& buffer, int start, int n)
{
    if (mod_sources != nullptr)
        mod_sources->block_start(n);
    if (params != nullptr)
        params->tick_block(n);
    // The view starts at `start`, so the hooks see only this sub-block's samples.
    StereoBuffer view(buffer.getWritePointer(0, start), buffer.getWritePointer(1, start), n);
    before_sub_block(view, n);
    {
        const juce::ScopedLock guard(voicesLock);
        for (auto* voice : voices)
            if (voice->isActive())
                voice->renderNextBlock(buffer, start, n);
    }
    after_sub_block(view, n);
    if (mod_sources != nullptr)
    {
        mod_sources->block_end(n);
        // Advancing by n keeps the sources' sample count equal to the samples rendered.
        mod_sources->advance_sample_count(n);
    }
}

} // namespace vlmr
