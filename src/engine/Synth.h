#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace vlmr
{

class ModSrcProvider;
class ParamRegistry;
class Voice;

// The product's MPE synthesiser: the framework's note handling plus the voice list that
// modulation sources and the parameter registry address by index.
// Threads: voices are added on the message thread before playing; `sample_rate` is written
// by the host's prepare call while no block runs; `active_voice_count` changes by atomic
// increment and decrement on the audio thread and is read by modulation code on any thread.
class Synth : public juce::MPESynthesiser
{
public:
    Synth(int num_voices, std::shared_ptr<ModSrcProvider> mod_sources, std::shared_ptr<ParamRegistry> params);
    ~Synth() override;

    // Takes ownership; the voice's index becomes its position in `voice_list`.
    void add_voice(Voice* voice);

    // A new rate stops every voice (the framework turns them off) and reaches every source.
    void set_sample_rate(double rate);

    const int num_voices;
    double sample_rate = -1.0;
    // Not owning: the framework's own list owns the voices.
    std::vector<Voice*> voice_list;
    std::shared_ptr<ModSrcProvider> mod_sources;
    std::shared_ptr<ParamRegistry> params;
    std::atomic<int> active_voice_count { 0 };

private:
    JUCE_DECLARE_NON_COPYABLE(Synth)
};

} // namespace vlmr
