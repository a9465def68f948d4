#include "PlayingInstance.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace vlmr
{
namespace bounce_benchmark_cpp
{

using bench::block;
using bench::make_playing_instance;

juce::AudioProcessorParameter& host_parameter(VoskProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* with_id = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
            with_id != nullptr && with_id->paramID == id)
            return *parameter;
    std::abort();
}

// A bounce with a note in every iteration. With a step (argument 1) the automation changes a
// kick-shaping parameter before every note, so each note renders the kick of its step on the
// processing thread before it sounds: the time per iteration is what a bounce pays per automated
// note (one 256-sample block included). Without (argument 0) a note only checks that the
// published kick is its own.
void BM_BounceNote(benchmark::State& state)
{
    const bool step_before_every_note = state.range(0) != 0;
    auto processor = make_playing_instance();
    processor->setNonRealtime(true);
    auto& pitch = host_parameter(*processor, "wave_2_pitch");
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer note;
    note.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    juce::MidiBuffer midi;
    int step = 0;
    for (auto _ : state)
    {
        if (step_before_every_note)
            pitch.setValueNotifyingHost((step++ % 2) != 0 ? 0.45f : 0.55f);
        midi = note;
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetLabel(step_before_every_note ? "a step before every note" : "no automation");
}
BENCHMARK(BM_BounceNote)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The process's resident size in MiB, after the allocator has given its free pages back, so that
// it shows what is in use rather than the allocator's caching.
double resident_mib()
{
    malloc_trim(0);
    unsigned long size = 0;
    unsigned long resident_pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%lu %lu", &size, &resident_pages) != 2)
            resident_pages = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident_pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A host that exports on its own thread while its message thread waits for the export to end: 300
// notes, each after an automation step, so each renders its kick on the processing thread. The
// memory the process holds after the first few notes and after the last must be the same: nothing
// but the processing thread itself can free the kicks it left behind. Counters in MiB.
void BM_BounceMemoryWhileTheMessageThreadWaits(benchmark::State& state)
{
    constexpr int notes = 300;
    constexpr int first_notes = 5;
    auto processor = make_playing_instance();
    processor->setNonRealtime(true);
    auto& pitch = host_parameter(*processor, "wave_2_pitch");
    double after_first = 0.0;
    double after_last = 0.0;
    for (auto _ : state)
    {
        std::thread host([&] {
            juce::AudioBuffer<float> buffer(2, block);
            juce::MidiBuffer midi;
            for (int i = 0; i < notes; ++i)
            {
                pitch.setValueNotifyingHost(0.3f + 0.4f * static_cast<float>(i) / notes);
                midi.clear();
                midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
                processor->processBlock(buffer, midi);
                if (i + 1 == first_notes)
                    after_first = resident_mib();
            }
            after_last = resident_mib();
        });
        host.join();
    }
    state.counters["resident_after_5_MiB"] = after_first;
    state.counters["resident_after_300_MiB"] = after_last;
    state.counters["growth_MiB"] = after_last - after_first;
}
BENCHMARK(BM_BounceMemoryWhileTheMessageThreadWaits)->Iterations(1)->Unit(benchmark::kMillisecond);

// Real time: the wall time from a parameter change to the publication of its kick, after which the
// next note carries it (add up to one host block for that note). The change falls at a random
// moment of the message thread's 50 ms render tick, as automation does.
void BM_RealTimeChangeToKick(benchmark::State& state)
{
    auto processor = make_playing_instance();
    auto& synth = *processor->get_vosk_model().get_synth();
    auto& pitch = host_parameter(*processor, "wave_2_pitch");
    auto* messages = juce::MessageManager::getInstance();
    juce::Random random(31);
    int step = 0;
    double fastest_ms = 1e9;
    double slowest_ms = 0.0;
    for (auto _ : state)
    {
        messages->runDispatchLoopUntil(random.nextInt(VoskSynth::render_interval_ms));
        const int before = synth.get_render_id();
        const auto start = std::chrono::steady_clock::now();
        pitch.setValueNotifyingHost((step++ % 2) != 0 ? 0.45f : 0.55f);
        while (synth.get_render_id() == before)
            messages->runDispatchLoopUntil(1);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        fastest_ms = juce::jmin(fastest_ms, took.count() * 1000.0);
        slowest_ms = juce::jmax(slowest_ms, took.count() * 1000.0);
    }
    state.counters["fastest_ms"] = fastest_ms;
    state.counters["slowest_ms"] = slowest_ms;
}
BENCHMARK(BM_RealTimeChangeToKick)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace bounce_benchmark_cpp
} // namespace vlmr
