#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/VoskSynth.h"
#include "state/TheState.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace vlmr
{
namespace
{

constexpr double rate = 48000.0;
constexpr int block = 256;

// The instance keeps its log and settings in a temporary folder, not in the user's home.
void use_private_folders()
{
    static const auto folder = juce::File::createTempFile("brimvale-bench");
    folder.createDirectory();
    setenv("XDG_CONFIG_HOME", folder.getChildFile("config").getFullPathName().toRawUTF8(), 1);
    setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
}

std::unique_ptr<VoskProcessor> make_playing_instance()
{
    use_private_folders();
    auto processor = std::make_unique<VoskProcessor>();
    auto& model = processor->get_vosk_model();
    model.the_state->set_plugin_state_from_file(juce::File(BRIMVALE_FACTORY_PATCHES_DIR).getChildFile("INIT.Brimvale"),
                                                true, {});
    processor->setRateAndBufferSizeDetails(rate, block);
    processor->prepareToPlay(rate, block);
    while (model.get_synth()->is_kick_dirty())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return processor;
}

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

} // namespace
} // namespace vlmr
