#include "PlayingInstance.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{
namespace processor_benchmark_cpp
{

using bench::block;
using bench::make_playing_instance;
using bench::rate;

// Fraction of real time: CPU seconds per second of audio, in percent.
benchmark::Counter percent_of_real_time()
{
    return benchmark::Counter(block / rate / 100.0,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Fifteen notes at the start of every 256-sample block: every voice starts, the fourteen
// earlier ones fade out within 50 samples under the newest, which sounds to the next block.
void BM_AudioRoadFifteenVoices(benchmark::State& state)
{
    auto processor = make_playing_instance();
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer notes;
    for (int i = 0; i < 15; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1, 36 + i, static_cast<juce::uint8>(100)), i);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        midi = notes;
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.counters["rt_percent"] = percent_of_real_time();
}
BENCHMARK(BM_AudioRoadFifteenVoices);

// One kick sounding from start to end, a new note every second.
void BM_AudioRoadOneKick(benchmark::State& state)
{
    auto processor = make_playing_instance();
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer note;
    note.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    juce::MidiBuffer midi;
    int blocks = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (blocks++ % 187 == 0)
            midi = note;
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.counters["rt_percent"] = percent_of_real_time();
}
BENCHMARK(BM_AudioRoadOneKick);

} // namespace processor_benchmark_cpp
} // namespace vlmr
