#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "state/PatchFile.h"
#include "state/StateBlob.h"
#include "state/TheState.h"
#include "support/HostileInputs.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace vlmr
{
namespace
{

constexpr double highest_rate = 1536000.0;

juce::File bench_folder()
{
    static const auto folder = [] {
        auto made = juce::File::createTempFile("brimvale-hostile-bench");
        made.createDirectory();
        setenv("XDG_CONFIG_HOME", made.getChildFile("config").getFullPathName().toRawUTF8(), 1);
        setenv("XDG_DATA_HOME", made.getChildFile("data").getFullPathName().toRawUTF8(), 1);
        return made;
    }();
    return folder;
}

juce::File write_text_patch(const juce::String& name, const juce::String& text)
{
    const auto file = bench_folder().getChildFile(name + ".Brimvale");
    const auto blob = test::blob_of(text);
    file.replaceWithData(blob.getData(), blob.getSize());
    return file;
}

// The INIT patch with the body part holding as long a sample at the highest rate as keeps the
// file within the largest patch file the loader reads.
juce::File write_largest_patch()
{
    juce::MemoryBlock bytes;
    read_patch_file(juce::File(BRIMVALE_FACTORY_PATCHES_DIR).getChildFile("INIT.Brimvale"), bytes);
    auto tree = read_state_blob(bytes.getData(), static_cast<int>(bytes.getSize()));
    auto source = tree.getChildWithName("PARTS").getChildWithName("WAVE_2").getChildWithName("wave_src");
    // Base64 takes four characters for three bytes; room is left for the rest of the patch.
    const auto sample_bytes = static_cast<size_t>((max_patch_file_bytes - 1024 * 1024) / 4 * 3) / 4 * 4;
    juce::MemoryBlock samples(sample_bytes, true);
    auto* floats = static_cast<float*>(samples.getData());
    for (size_t i = 0; i < sample_bytes / 4; ++i)
        floats[i] = static_cast<float>((i % 200) / 100.0 - 1.0);
    source.setProperty("wave_data", juce::var(std::move(samples)), nullptr);
    source.setProperty("src_sample_rate", highest_rate, nullptr);
    juce::MemoryBlock blob;
    write_state_blob(tree, blob);
    const auto file = bench_folder().getChildFile("largest.Brimvale");
    file.replaceWithData(blob.getData(), blob.getSize());
    return file;
}

void load_repeatedly(benchmark::State& state, const juce::File& patch, bool expected)
{
    bench_folder();
    auto processor = std::make_unique<VoskProcessor>();
    for (auto _ : state)
        if (processor->get_vosk_model().the_state->set_plugin_state_from_file(patch, true, {}) != expected)
            state.SkipWithError("unexpected load result");
    state.counters["file_MB"] = static_cast<double>(patch.getSize()) / (1024.0 * 1024.0);
}

void BM_LoadPatchAtTheSizeLimit(benchmark::State& state)
{
    static const auto patch = write_largest_patch();
    load_repeatedly(state, patch, true);
}
BENCHMARK(BM_LoadPatchAtTheSizeLimit)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RefuseDeeplyNestedPatch(benchmark::State& state)
{
    static const auto patch = write_text_patch("deep", test::deeply_nested_state(200000));
    load_repeatedly(state, patch, false);
}
BENCHMARK(BM_RefuseDeeplyNestedPatch)->Unit(benchmark::kMillisecond);

void BM_LoadPatchWithAHugeName(benchmark::State& state)
{
    static const auto patch = write_text_patch("long name", test::state_with_long_name(4 << 20));
    load_repeatedly(state, patch, true);
}
BENCHMARK(BM_LoadPatchWithAHugeName)->Unit(benchmark::kMillisecond);

void BM_RefusePatchWithANameOfEscapes(benchmark::State& state)
{
    static const auto patch =
        write_text_patch("escapes", "<Brimvale_Plugin><PARTS PATCH_NAME=\"" +
                                        juce::String::repeatedString("&lt;", 4 << 20) + "\"/></Brimvale_Plugin>");
    load_repeatedly(state, patch, false);
}
BENCHMARK(BM_RefusePatchWithANameOfEscapes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vlmr
