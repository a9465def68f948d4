/*
 * Test doubles for the modulation code. BareVoice stubs every voice callback, so a voice carries
 * only its index and state. SynthRig builds a Synth of fifteen such voices around a shared
 * ModSrcProvider and can flip a voice between idle and playing. FakeSource is an IModSrc whose
 * global and per-voice values the test sets and whose callbacks only count. A FakeSource needs a
 * Synth, so tests build a SynthRig first.
 */
#pragma once

#include "modulation/IModSrc.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/Synth.h"
#include "modulation/Voice.h"
#include "state/FixedDepth.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace vlmr::test
{

// A voice that only carries the index and playing state the modulation code reads.
class BareVoice : public Voice
{
public:
    using Voice::Voice;

    void noteStarted() override {}
    void noteStopped(bool) override {}
    void notePressureChanged() override {}
    void notePitchbendChanged() override {}
    void noteTimbreChanged() override {}
    void noteKeyStateChanged() override {}
    void renderNextBlock(juce::AudioBuffer<float>&, int, int) override {}
};

// A synthesiser with fifteen bare voices, as the product builds it.
struct SynthRig
{
    // Also sizes FakeSource::voice_values, so any voice index a test uses must be below 15.
    static constexpr int num_voices = 15;

    SynthRig()
    {
        // Voices are added in order, so voice(i) below reads the i-th voice added here.
        for (int i = 0; i < num_voices; ++i)
            synth.add_voice(new BareVoice(synth));
    }

    // No bounds check: index must be from 0 to num_voices - 1.
    Voice& voice(int index) { return *synth.voice_list[static_cast<size_t>(index)]; }

    // Changes active_voice_count by one on each call, whatever the voice's previous state, so
    // calls for one voice should alternate between playing and idle.
    void set_playing(int index, bool playing)
    {
        voice(index).state = playing ? Voice::playing : Voice::idle;
        synth.active_voice_count += playing ? 1 : -1;
    }

    std::shared_ptr<ModSrcProvider> provider = std::make_shared<ModSrcProvider>();
    // Declared after provider, and members start in declaration order, so the provider exists when
    // the Synth takes it.
    Synth synth { num_voices, provider, nullptr };
};

// A source with settable values that counts what reaches it. Values and counters are atomic,
// so the audio side of a test may read them while the test thread looks on.
class FakeSource : public IModSrc
{
public:
    // The global value takes the given one, and every per-voice value starts at 0.
    FakeSource(const juce::String& id, Synth& owner, float global_value = 0.0f) : IModSrc(id, owner)
    {
        value = global_value;
        for (auto& v : voice_values)
            v = 0.0f;
    }

    void note_started(Voice&) override { ++note_starts; }
    void note_released(Voice&) override { ++note_releases; }
    void voice_stopped(Voice&) override { ++voice_stops; }
    // Events no test tells apart share one counter.
    void pressure_changed(Voice&) override { ++other_events; }
    void pitchbend_changed(Voice&) override { ++other_events; }
    void timbre_changed(Voice&) override { ++other_events; }
    void key_state_changed(Voice&) override { ++other_events; }
    // Sums the sample counts, so a test can check how many samples went by and not just how many
    // blocks.
    void voice_block_start(Voice&, int n) override { voice_block_samples += n; }
    void voice_block_end(Voice&, int) override { ++voice_block_ends; }
    void block_start(int n) override { block_samples += n; }
    void block_end(int) override { ++block_ends; }
    void set_sample_rate(double) override { ++other_events; }
    void handle_controller(int, int, int) override { ++other_events; }
    void master_pitchbend_changed(float) override { ++other_events; }

    // No bounds check: voice_index must be from 0 to num_voices - 1.
    float get_voice_value(int voice_index) override
    {
        ++voice_value_reads;
        return voice_values[static_cast<size_t>(voice_index)].load();
    }

    float get_value() override
    {
        ++value_reads;
        return value.load();
    }

    // Not brace-initialised like the counters; the constructor assigns it.
    std::atomic<float> value;
    std::array<std::atomic<float>, SynthRig::num_voices> voice_values;
    std::atomic<int> note_starts { 0 }, note_releases { 0 }, voice_stops { 0 }, other_events { 0 };
    std::atomic<int> voice_block_ends { 0 }, block_ends { 0 };
    std::atomic<long> voice_block_samples { 0 }, block_samples { 0 };
    std::atomic<int> value_reads { 0 }, voice_value_reads { 0 };
};

} // namespace vlmr::test
