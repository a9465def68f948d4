/*
 * Times loading and saving of patches that push the state reader hard: the largest patch that
 * ordinary samples can make, a deeply nested state, a name of several megabytes, and a name made
 * only of escapes. Each patch is written once into a temporary folder, which also takes the XDG
 * config and data paths. load_repeatedly then reloads the same file into one processor, and flags
 * an error whenever the result differs from the expected one: true where the patch must load,
 * false where it must be refused.
 */
#include "engine/SampleFile.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/WaveState.h"
#include "identifiers/StateIds.h"
#include "state/PatchFile.h"
#include "state/StateBlob.h"
#include "state/TheState.h"
#include "support/HostileInputs.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace vlmr
{
namespace hostile_input_benchmark_cpp
{

// The benchmarks' patches, some of them tens of megabytes: removed when the process ends.
struct BenchFolder
{
    // Points the XDG config and data paths into the folder, so any processor made after this keeps
    // its log and settings there.
    BenchFolder()
    {
        folder.createDirectory();
        setenv("XDG_CONFIG_HOME", folder.getChildFile("config").getFullPathName().toRawUTF8(), 1);
        setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
    }
    // Runs when the function-local static is destroyed at process exit, removing the
    // multi-megabyte patches.
    ~BenchFolder() { folder.deleteRecursively(); }

    // Initialised before the constructor body runs, so createDirectory acts on this name.
    const juce::File folder = juce::File::createTempFile("brimvale-hostile-bench");
};

juce::File bench_folder()
{
    // Made on the first call only; every later call returns the same folder.
    static const BenchFolder made;
    return made.folder;
}

juce::File write_text_patch(const juce::String& name, const juce::String& text)
{
    const auto file = bench_folder().getChildFile(name + ".Brimvale");
    // The text is written as it stands, with no patch save in between, so malformed states reach
    // the reader unchanged.
    const auto blob = test::blob_of(text);
    file.replaceWithData(blob.getData(), blob.getSize());
    return file;
}

// The largest patch the product makes from ordinary sample files: the INIT patch with each of the
// three layers holding as long a sample as a layer keeps, at 96 kHz, saved through the patch save.
juce::File write_largest_patch()
{
    juce::MemoryBlock bytes;
    read_patch_file(juce::File(BRIMVALE_FACTORY_PATCHES_DIR).getChildFile("INIT.Brimvale"), bytes);
    auto tree = read_state_blob(bytes.getData(), static_cast<int>(bytes.getSize()));
    constexpr double rate = 96000.0;
    // The sample count is the longest a layer keeps at 96 kHz; the buffer is zero-filled before it
    // is written.
    const auto count = SampleFile::max_samples_at(rate);
    juce::MemoryBlock samples(static_cast<size_t>(count) * sizeof(float), true);
    auto* floats = static_cast<float*>(samples.getData());
    for (int i = 0; i < count; ++i)
        floats[i] = static_cast<float>(std::sin(i * 0.01) * std::exp(-i / rate));
    // The same sample block goes into all three layers, so the saved patch carries it three times.
    for (const auto& layer : { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 })
    {
        auto source =
            tree.getChildWithName(StateIds::PARTS).getChildWithName(layer).getChildWithName(WaveIds::wave_src);
        source.setProperty(WaveIds::wave_data, juce::var(samples), nullptr);
        source.setProperty(WaveIds::src_sample_rate, rate, nullptr);
    }
    juce::MemoryBlock blob;
    write_state_blob(tree, blob);
    auto processor = std::make_unique<VoskProcessor>();
    auto& state = *processor->get_vosk_model().the_state;
    const auto file = bench_folder().getChildFile("largest.Brimvale");
    // The tree is loaded and then saved through the product's own save path; if either step fails,
    // a default File is returned.
    if (! state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {}) ||
        ! state.save_plugin_state_to_file(file))
        return {};
    return file;
}

void load_repeatedly(benchmark::State& state, const juce::File& patch, bool expected)
{
    // Called only to set the environment before the processor below is made.
    bench_folder();
    auto processor = std::make_unique<VoskProcessor>();
    for (auto _ : state)
        if (processor->get_vosk_model().the_state->set_plugin_state_from_file(patch, true, {}) != expected)
            state.SkipWithError("unexpected load result");
    // The size is divided by 1024 twice, so the counter is in MiB.
    state.counters["file_MB"] = static_cast<double>(patch.getSize()) / (1024.0 * 1024.0);
}

void BM_LoadLargestPatch(benchmark::State& state)
{
    static const auto patch = write_largest_patch();
    load_repeatedly(state, patch, true);
}
BENCHMARK(BM_LoadLargestPatch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLargestPatch(benchmark::State& state)
{
    // This static is separate from the one in BM_LoadLargestPatch and writes largest.Brimvale
    // again on its first use.
    static const auto patch = write_largest_patch();
    auto processor = std::make_unique<VoskProcessor>();
    auto& the_state = *processor->get_vosk_model().the_state;
    the_state.set_plugin_state_from_file(patch, true, {});
    // The same copy is overwritten on every iteration.
    const auto copy = bench_folder().getChildFile("largest copy.Brimvale");
    for (auto _ : state)
        if (! the_state.save_plugin_state_to_file(copy))
            state.SkipWithError("the save failed");
    state.counters["file_MB"] = static_cast<double>(copy.getSize()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SaveLargestPatch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefuseDeeplyNestedPatch(benchmark::State& state)
{
    // The state is nested 200000 levels deep and must be refused.
    static const auto patch = write_text_patch("deep", test::deeply_nested_state(200000));
    load_repeatedly(state, patch, false);
}
BENCHMARK(BM_RefuseDeeplyNestedPatch)->Unit(benchmark::kMillisecond);

void BM_LoadPatchWithAHugeName(benchmark::State& state)
{
    // 4 << 20 is 4194304 characters of name, and this patch must still load.
    static const auto patch = write_text_patch("long name", test::state_with_long_name(4 << 20));
    load_repeatedly(state, patch, true);
}
BENCHMARK(BM_LoadPatchWithAHugeName)->Unit(benchmark::kMillisecond);

void BM_RefusePatchWithANameOfEscapes(benchmark::State& state)
{
    // "&lt;" repeated 4 << 20 times makes 16 MiB of escapes in the name; the load must fail.
    static const auto patch =
        write_text_patch("escapes", "<Brimvale_Plugin><PARTS PATCH_NAME=\"" +
                                        juce::String::repeatedString("&lt;", 4 << 20) + "\"/></Brimvale_Plugin>");
    load_repeatedly(state, patch, false);
}
BENCHMARK(BM_RefusePatchWithANameOfEscapes)->Unit(benchmark::kMillisecond);

} // namespace hostile_input_benchmark_cpp
} // namespace vlmr
