/*
 * Builds the voice list that modulation code addresses by index, and passes a new sample rate on
 * to the framework, the modulation sources and every voice envelope.
 */
#include "engine/Synth.h"

#include "engine/Voice.h"
#include "modulation/ModSrcProvider.h"
#include "state/ParamRegistry.h"

namespace vlmr
{

Synth::Synth(int num_voices_, std::shared_ptr<ModSrcProvider> mod_sources_, std::shared_ptr<ParamRegistry> params_)
    : num_voices(num_voices_), mod_sources(std::move(mod_sources_)), params(std::move(params_))
{
    // A negative count reserves nothing instead of turning into a huge size_t.
    voice_list.reserve(static_cast<size_t>(juce::jmax(0, num_voices)));
    setPressureTrackingMode(juce::MPEInstrument::allNotesOnChannel);
    setTimbreTrackingMode(juce::MPEInstrument::allNotesOnChannel);
}

Synth::~Synth() = default;

void Synth::add_voice(Voice* voice)
{
    jassert(voice != nullptr);
    {
        const juce::ScopedLock guard(voicesLock);
        addVoice(voice);
    }
    // The index is the list size before the push, so the first voice gets 0.
    voice->set_index(static_cast<int>(voice_list.size()));
    voice_list.push_back(voice);
}

void Synth::set_sample_rate(double rate)
{
    // An unchanged rate returns at once, so a repeated prepare leaves voices and sources alone.
    if (rate == sample_rate)
        return;
    sample_rate = rate;
    setCurrentPlaybackSampleRate(rate);
    if (mod_sources != nullptr)
        mod_sources->set_sample_rate(rate);
    for (auto* voice : voice_list)
        voice->envelope.set_sample_rate(rate);
}

} // namespace vlmr
