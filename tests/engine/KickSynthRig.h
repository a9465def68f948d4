#pragma once

#include "engine/VoskSynth.h"
#include "engine/VoskVoice.h"
#include "engine/WaveState.h"
#include "modulation/CurveTable.h"
#include "modulation/ModStateRig.h"
#include "modulation/VoskCurve.h"
#include "state/PluginParam.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace vlmr::test
{

// Reaches the synthesiser's kick slot, to publish kicks of a test's own or hold the slot's flag.
struct KickSlotAccess
{
    static SharedSlot<const RenderedKick>& slot(VoskSynth& synth) { return synth.kick_slot; }
};

// A source that keeps voices alive the way the main ADSR does: it moves each voice's
// envelope to attack at note start, to release at note release and to idle at voice stop.
class EnvelopeKeeper : public FakeSource
{
public:
    using FakeSource::FakeSource;

    void note_started(Voice& voice) override
    {
        FakeSource::note_started(voice);
        voice.envelope.note_on();
    }
    void note_released(Voice& voice) override
    {
        FakeSource::note_released(voice);
        voice.envelope.note_off();
    }
    void voice_stopped(Voice& voice) override
    {
        FakeSource::voice_stopped(voice);
        voice.envelope.reset();
    }
    void master_pitchbend_changed(float bend) override
    {
        FakeSource::master_pitchbend_changed(bend);
        master_bends.push_back(bend);
    }

    std::vector<float> master_bends; // rendering thread only
};

// One instance's parameters and modulation objects, the six curves, the three wave parts and
// the product synthesiser with fifteen voices, as the model wires them; an envelope keeper in
// the source list stands in for the main ADSR source.
struct KickSynthRig
{
    static constexpr int num_voices = 15;
    static constexpr int sub_block = 256;

    struct Event
    {
        int at; // samples from the start of the play call
        juce::MidiMessage message;
    };

    KickSynthRig()
    {
        const std::pair<const char*, juce::Identifier> kinds[] {
            { "crv_gain", CurveIds::Gain_Curve },   { "crv_sat", CurveIds::Sat_Curve },
            { "crv_pitch", CurveIds::Pitch_Curve }, { "crv_cutoff", CurveIds::Cutoff_Curve },
            { "crv_reso", CurveIds::Reso_Curve },   { "crv_dirt", CurveIds::Dirt_Curve },
        };
        for (const auto& [key, type] : kinds)
            curves.set(key, std::make_shared<VoskCurve>(type, juce::String(key), mod.lock, &mod.host.undo_manager));
        const juce::Identifier wave_ids[] { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 };
        for (size_t k = 0; k < waves.size(); ++k)
            waves[k] = std::make_shared<WaveState>(wave_ids[k], mod.lock, &mod.host.undo_manager);

        set_plain("master_gain", 1.0f);
        set_value01("velocity_on", 0.0f);
        synth = std::make_unique<VoskSynth>(num_voices, mod.provider, mod.params, curves, waves,
                                            [this](int part) { return audible[static_cast<size_t>(part)]; });
        for (int i = 0; i < num_voices; ++i)
            synth->add_voice(new VoskVoice(*synth));
        keeper = std::make_shared<EnvelopeKeeper>("keeper", *synth);
        mod.provider->add(keeper);
    }

    ~KickSynthRig()
    {
        mod.provider->remove("keeper");
        keeper.reset();
        synth.reset();
    }

    PluginParam& param(const juce::String& id) { return *mod.params->get_param(id); }

    void set_value01(const juce::String& id, float value01) { param(id).value->set_value01(value01); }

    void set_plain(const juce::String& id, float plain)
    {
        auto& value = *param(id).value;
        value.set_value01(value.get_range().convertTo0to1(plain));
    }

    // Publishes a kick of our own as the newest one, as a render would.
    std::shared_ptr<const RenderedKick> use_kick(std::vector<float> samples)
    {
        RenderedKick record;
        record.samples = std::make_shared<const juce::Array<float>>(samples.data(), static_cast<int>(samples.size()));
        record.sample_rate = synth->sample_rate;
        auto kick = std::make_shared<const RenderedKick>(std::move(record));
        KickSlotAccess::slot(*synth).store(kick);
        return kick;
    }

    std::shared_ptr<const RenderedKick> use_constant_kick(int length, float value = 1.0f)
    {
        return use_kick(std::vector<float>(static_cast<size_t>(length), value));
    }

    static juce::MidiMessage note_on(int note, int velocity = 127, int channel = 1)
    {
        return juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(velocity));
    }

    static juce::MidiMessage note_off(int note, int channel = 1) { return juce::MidiMessage::noteOff(channel, note); }

    // Renders `total` samples in sub-blocks, the events at their times; returns the left
    // channel and checks that the right one is the same.
    std::vector<float> play(int total, const std::vector<Event>& events = {}, int block = sub_block)
    {
        std::vector<float> left;
        left.reserve(static_cast<size_t>(total));
        for (int start = 0; start < total; start += block)
        {
            const int n = std::min(block, total - start);
            midi.clear();
            for (const auto& event : events)
                if (event.at >= start && event.at < start + n)
                    midi.addEvent(event.message, event.at - start);
            synth->render(output, midi, n);
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ(output.left[i], output.right[i]);
                left.push_back(output.left[i]);
            }
        }
        return left;
    }

    VoskVoice& voice(int index) { return *synth->get_vosk_voices()[static_cast<size_t>(index)]; }

    ModStateRig mod;
    CurveTable curves;
    std::array<std::shared_ptr<WaveState>, num_wave_parts> waves;
    std::array<bool, num_wave_parts> audible { true, true, true };
    std::unique_ptr<VoskSynth> synth;
    std::shared_ptr<EnvelopeKeeper> keeper;
    StereoBuffer output { sub_block };
    juce::MidiBuffer midi;
};

} // namespace vlmr::test
