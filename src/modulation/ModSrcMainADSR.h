#pragma once

#include "modulation/AnalogADSR.h"
#include "modulation/IModSrc.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <memory>

namespace vlmr
{

class PluginParam;

// The main envelope source: it drives the envelope that every voice carries (attack at note
// start, release at note release, idle at voice stop) and publishes per voice the envelope's
// output times the modulated amount. Since nothing steps the envelopes, that value stays 0;
// what lasts is that voices live from note start until they are stopped for another reason.
// Threads: built on the message thread (it looks up its seven parameters there); every event
// runs on the audio thread; `values` are atomic floats, written there and readable anywhere.
class ModSrcMainADSR : public IModSrc
{
public:
    // The type_ids of the source tree's DYN_PARAM children, in tree order.
    static constexpr std::array<const char*, 7> param_ids { "A", "D", "S", "R", "ratio_a", "ratio_dr", "adsr_amt" };

    ModSrcMainADSR(const juce::ValueTree& tree, const juce::String& object_id, Synth& synth);
    ~ModSrcMainADSR() override;

    void note_started(Voice& voice) override;
    void note_released(Voice& voice) override;
    void voice_stopped(Voice& voice) override;
    void voice_block_start(Voice& voice, int num_samples) override;
    void voice_block_end(Voice& voice, int num_samples) override;

    // 0 for an index outside the synthesiser's voice list.
    float get_voice_value(int voice_index) override;
    float get_value() override;
    bool is_bipolar() const override { return false; }

private:
    enum ParamIndex
    {
        attack_time,
        decay_time,
        sustain_level,
        release_time,
        ratio_a,
        ratio_dr,
        amount,
        num_params
    };

    // The real value of one setting for the voice after its modulation; a setting whose
    // parameter is missing reads as its definition's default.
    double read(ParamIndex which, const Voice& voice) const noexcept;
    void store_value(Voice& voice, double amount_value) noexcept;
    std::atomic<float>* value_slot(int voice_index) const noexcept;

    std::array<std::shared_ptr<PluginParam>, num_params> params;
    std::array<float, num_params> defaults {};
    const std::size_t num_values;
    const std::unique_ptr<std::atomic<float>[]> values;

    JUCE_DECLARE_NON_COPYABLE(ModSrcMainADSR)
};

} // namespace vlmr
